/*
 * Reads a panel's settings from data and converts its clip rectangle from centre and size to
 * corners. The panel only holds the values; UIInheritance, for one, collects its alpha and depth
 * for the widgets below.
 */
#include "engine/ui/UIPanel.h"

#include "engine/data/NamedValue.h"

namespace engine {

BV_REFLECT(UIPanel, Component,
           MakeField<UIPanel>("alpha", &UIPanel::alpha_),
           MakeField<UIPanel>("depth", &UIPanel::depth_),
           MakeField<UIPanel>("clipping", &UIPanel::clipping_),
           MakeField<UIPanel>("clipRect", &UIPanel::clipRect_))

namespace {
constexpr std::pair<std::string_view, UIPanel::Clipping> kClippingNames[] = {{"None", UIPanel::Clipping::None},
                                                                            {"Rect", UIPanel::Clipping::Rect}};
}  // namespace

void FieldCodec<UIPanel::Clipping>::Read(const nlohmann::json& j, UIPanel::Clipping& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kClippingNames, "clipping");
}

UIRect UIPanel::clipArea() const {
    // A clipRect of (10, 0, 300, 200) has half size (150, 100) and runs from (-140, -100) to (160,
    // 100).
    const glm::vec2 centre(clipRect_.x, clipRect_.y), half(clipRect_.z * 0.5f, clipRect_.w * 0.5f);
    return {centre - half, centre + half};
}

void UIPanel::CheckLoaded(LoadContext& ctx) const {
    // A negative size would put the minimum corner past the maximum; zero is allowed.
    if (clipRect_.z < 0.0f || clipRect_.w < 0.0f) {
        ctx.field += ".clipRect";
        ctx.Fail("its width and height must not be negative");
    }
}

}  // namespace engine
