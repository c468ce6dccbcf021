#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIRect.h"

namespace engine {

// Groups the widgets below it so they fade and sort as one: its alpha multiplies theirs
// and its depth is added to theirs. With `clipping` Rect, what lies below it is drawn and
// hit only inside `clipRect` (centre x, centre y, width, height in the panel's own space),
// within any clip above it.
class UIPanel final : public Component {
    BV_COMPONENT(UIPanel)
public:
    enum class Clipping { None, Rect };

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    int depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    Clipping clipping() const { return clipping_; }
    void SetClipping(Clipping clipping) { clipping_ = clipping; }
    glm::vec4 clipRect() const { return clipRect_; }
    void SetClipRect(const glm::vec4& rect) { clipRect_ = rect; }
    // clipRect as a rectangle of the panel's space.
    UIRect clipArea() const;

    // Data: the clip rectangle's size is not negative.
    void CheckLoaded(LoadContext& ctx) const;

private:
    float alpha_ = 1.0f;
    int depth_ = 0;
    Clipping clipping_ = Clipping::None;
    glm::vec4 clipRect_{0.0f, 0.0f, 300.0f, 200.0f};
};

template <>
struct FieldCodec<UIPanel::Clipping> {
    static void Read(const nlohmann::json& j, UIPanel::Clipping& out, LoadContext& ctx);
    static void Copy(const UIPanel::Clipping& src, UIPanel::Clipping& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
