#pragma once

#include <string>
#include <string_view>

#include "engine/ui/UIWidget.h"

namespace engine {

class SpriteTexture;

// Shows one sprite over its rectangle, tinted by its colour; "white" (the default) gives
// a solid colour. Without a sprite it shows nothing.
//   Simple   the whole picture stretched over the rectangle;
//   Sliced   its borders kept at their size (nine-slice; the default, and Simple for a
//            sprite without borders);
//   Filled   a `fillAmount` (0..1) share of the picture: from the left (Horizontal), from
//            the bottom (Vertical) or clockwise from the top over a full turn (Radial360);
//            `invert` fills from the other end (counter-clockwise for the radial fill).
// `flip` Horizontally mirrors it left to right. In data the type is "spriteType" ("type"
// names the component).
class UISprite : public UIWidget {
    BV_COMPONENT(UISprite)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial360 };
    enum class Flip { Nothing, Horizontally };

    UISprite();

    const SpriteTexture* sprite() const { return sprite_; }
    void SetSprite(const SpriteTexture* sprite) { sprite_ = sprite; }
    // The sprite's name; "" when it shows none.
    const std::string& spriteName() const;
    // Looks the name up in the SpriteLibrary; an unknown name shows nothing (and is logged
    // once per name).
    void SetSpriteName(std::string_view name);

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillDirection fillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection direction) { fillDirection_ = direction; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool invert() const { return invert_; }
    void SetInvert(bool invert) { invert_ = invert; }
    Flip flip() const { return flip_; }
    void SetFlip(Flip flip) { flip_ = flip; }

    void Draw(UIQuadWriter& writer) override;

    // Data: on top of the widget's rules, the fill amount lies in 0..1.
    void CheckLoaded(LoadContext& ctx) const;

private:
    void DrawFilled(UIQuadWriter& writer) const;
    void DrawRadial(UIQuadWriter& writer) const;
    // A widget-space point and its uv from a point of the unit square (0..1 across and up).
    glm::vec2 PointAt(glm::vec2 unit) const;
    glm::vec2 UvAt(glm::vec2 unit) const;

    const SpriteTexture* sprite_;
    Type type_ = Type::Sliced;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    float fillAmount_ = 1.0f;
    bool invert_ = false;
    Flip flip_ = Flip::Nothing;
};

template <>
struct FieldCodec<UISprite::Type> {
    static void Read(const nlohmann::json& j, UISprite::Type& out, LoadContext& ctx);
    static void Copy(const UISprite::Type& src, UISprite::Type& dst, CopyContext&) { dst = src; }
};
template <>
struct FieldCodec<UISprite::FillDirection> {
    static void Read(const nlohmann::json& j, UISprite::FillDirection& out, LoadContext& ctx);
    static void Copy(const UISprite::FillDirection& src, UISprite::FillDirection& dst, CopyContext&) { dst = src; }
};
template <>
struct FieldCodec<UISprite::Flip> {
    static void Read(const nlohmann::json& j, UISprite::Flip& out, LoadContext& ctx);
    static void Copy(const UISprite::Flip& src, UISprite::Flip& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
