/*
 * Draws a sprite as a whole image, a nine-slice or a partial fill. Draw picks the path by type,
 * and the filled ones go on to DrawFilled and, for the radial sweep, DrawRadial. The fills are
 * worked out in a unit square, whose points PointAt maps to the widget's rectangle and UvAt to the
 * picture, so position and uv stay matched and the flip touches only the uv.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/NamedValue.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

BV_REFLECT(UISprite, UIWidget,
           MakeField<UISprite>("sprite", &UISprite::sprite_),
           MakeField<UISprite>("spriteType", &UISprite::type_),
           MakeField<UISprite>("fillDirection", &UISprite::fillDirection_),
           MakeField<UISprite>("fillAmount", &UISprite::fillAmount_),
           MakeField<UISprite>("invert", &UISprite::invert_),
           MakeField<UISprite>("flip", &UISprite::flip_))

namespace {

constexpr std::pair<std::string_view, UISprite::Type> kTypeNames[] = {
    {"Simple", UISprite::Type::Simple}, {"Sliced", UISprite::Type::Sliced}, {"Filled", UISprite::Type::Filled}};
constexpr std::pair<std::string_view, UISprite::FillDirection> kFillNames[] = {
    {"Horizontal", UISprite::FillDirection::Horizontal},
    {"Vertical", UISprite::FillDirection::Vertical},
    {"Radial360", UISprite::FillDirection::Radial360}};
constexpr std::pair<std::string_view, UISprite::Flip> kFlipNames[] = {{"Nothing", UISprite::Flip::Nothing},
                                                                     {"Horizontally", UISprite::Flip::Horizontally}};

constexpr float kTurn = 6.28318530718f;

// The point of the square's edge (centre 0.5, 0.5) in the direction `angle`, measured
// clockwise from straight up: the fill sweeps the square's edge, whatever the sprite's shape.
glm::vec2 EdgeOfSquare(float angle) {
    // Sine goes to x and cosine to y, so angle 0 points up and growing angles turn clockwise.
    // Dividing by the larger component stretches the direction to the square's edge: at an eighth
    // of a turn (0.707, 0.707) becomes (1, 1), which gives the corner (1, 1). The divisor is at
    // least about 0.707, so it cannot be zero.
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    return glm::vec2(0.5f) + 0.5f * dir / std::max(std::abs(dir.x), std::abs(dir.y));
}

}  // namespace

void FieldCodec<UISprite::Type>::Read(const nlohmann::json& j, UISprite::Type& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kTypeNames, "sprite type");
}
void FieldCodec<UISprite::FillDirection>::Read(const nlohmann::json& j, UISprite::FillDirection& out,
                                               LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kFillNames, "fill direction");
}
void FieldCodec<UISprite::Flip>::Read(const nlohmann::json& j, UISprite::Flip& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kFlipNames, "flip");
}

UISprite::UISprite() : sprite_(SpriteLibrary::Find("white")) {}

const std::string& UISprite::spriteName() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return sprite_ ? sprite_->name() : none;
}

void UISprite::SetSpriteName(std::string_view name) {
    sprite_ = SpriteLibrary::Find(name);
    // An empty name is a plain way to clear the sprite and is not logged.
    if (sprite_ || name.empty()) return;
    // Shared by all sprites: a second widget asking for the same missing name stays silent.
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(name)).second)
        Log::Warn("UISprite '{}': no sprite is named '{}'; it shows nothing", gameObject()->name, name);
}

void UISprite::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 UISprite::PointAt(glm::vec2 unit) const {
    const UIRect r = localRect();
    return r.min + unit * r.size();
}

glm::vec2 UISprite::UvAt(glm::vec2 unit) const {
    // Only u is mirrored: x 0.25 reads the picture at 0.75, while the point on screen stays put.
    return flip_ == Flip::Horizontally ? glm::vec2(1.0f - unit.x, unit.y) : unit;
}

void UISprite::Draw(UIQuadWriter& writer) {
    if (!sprite_) return;
    if (type_ == Type::Filled) return DrawFilled(writer);
    const bool mirrored = flip_ == Flip::Horizontally;
    if (type_ == Type::Sliced) return writer.AddSprite(*sprite_, localRect(), color(), mirrored);
    // Mirrored, the corners become (1, 0) and (0, 1), so u runs backwards over an unchanged
    // rectangle.
    const glm::vec2 u0 = UvAt({0, 0}), u1 = UvAt({1, 1});
    writer.AddImage(sprite_->region(), localRect(), {u0, u1}, color());
}

void UISprite::DrawFilled(UIQuadWriter& writer) const {
    if (fillAmount_ <= 0.0f) return;
    if (fillDirection_ == FillDirection::Radial360) return DrawRadial(writer);
    // The axis indexes the vectors' components, so one piece of code serves both straight fills.
    const int axis = fillDirection_ == FillDirection::Horizontal ? 0 : 1;
    glm::vec2 lo(0.0f), hi(1.0f);
    // With an amount of 0.25 the horizontal fill covers x 0..0.25, or 0.75..1 when inverted; the
    // other axis keeps its full 0..1.
    if (invert_) lo[axis] = 1.0f - fillAmount_;
    else hi[axis] = fillAmount_;
    // The same corners cut both the rectangle and the uv, so the fill uncovers the picture and
    // does not squeeze it.
    const glm::vec2 a = PointAt(lo), b = PointAt(hi);
    writer.AddImage(sprite_->region(), {a, b}, {UvAt(lo), UvAt(hi)}, color());
}

void UISprite::DrawRadial(UIQuadWriter& writer) const {
    // Clockwise angles from the top; inverted, the filled share ends at the full turn.
    const float from = invert_ ? (1.0f - fillAmount_) * kTurn : 0.0f;
    // An amount of 0.25 sweeps 0..90 degrees, or 270..360 when inverted.
    const float to = invert_ ? kTurn : fillAmount_ * kTurn;
    const glm::vec2 centre(0.5f);
    // Eight sectors, each between an edge's middle and a corner: the square's edge is
    // straight across each, so a triangle per sector is exact.
    for (int sector = 0; sector < 8; ++sector) {
        // Each sector is clipped to the filled range. An amount of 0.3 ends at 108 degrees:
        // sectors 0 and 1 are whole, sector 2 runs from 90 to 108, and the rest come out with b <=
        // a and are skipped.
        const float a = std::max(from, kTurn * static_cast<float>(sector) / 8.0f);
        const float b = std::min(to, kTurn * static_cast<float>(sector + 1) / 8.0f);
        if (b <= a) continue;
        // The writer takes quads, so the last point is given twice and the quad collapses to a
        // triangle.
        const glm::vec2 pa = EdgeOfSquare(a), pb = EdgeOfSquare(b);
        // Clockwise on screen: listed centre, b, a to run counter-clockwise.
        writer.AddQuad(sprite_->region(), {PointAt(centre), PointAt(pb), PointAt(pa), PointAt(pa)},
                       {UvAt(centre), UvAt(pb), UvAt(pa), UvAt(pa)}, color());
    }
}

void UISprite::CheckLoaded(LoadContext& ctx) const {
    UIWidget::CheckLoaded(ctx);
    // Loading fills the field directly, past the clamp in SetFillAmount, so the range is checked
    // here.
    if (fillAmount_ < 0.0f || fillAmount_ > 1.0f) FailField(ctx, "fillAmount", "must lie in 0..1");
}

}  // namespace engine
