#include "engine/ui/UIWidget.h"

#include "engine/data/LoadContext.h"
#include "engine/ui/UIInheritance.h"
#include "engine/ui/UIRoot.h"

namespace engine {

BV_REFLECT(UIWidget, Component,
           MakeField<UIWidget>("width", &UIWidget::width_),
           MakeField<UIWidget>("height", &UIWidget::height_),
           MakeField<UIWidget>("pivot", &UIWidget::pivot_),
           MakeField<UIWidget>("depth", &UIWidget::depth_),
           MakeField<UIWidget>("color", &UIWidget::color_),
           MakeField<UIWidget>("alpha", &UIWidget::alpha_),
           MakeField<UIWidget>("blocksTouches", &UIWidget::blocksTouches_))

UIRect UIWidget::localRect() const {
    const glm::vec2 size(width_, height_);
    const glm::vec2 min = -pivot_ * size;
    return {min, min + size};
}

float UIWidget::finalAlpha() const { return color_.a * UIInheritance::Above(*this).alpha; }

int UIWidget::drawDepth() const { return depth_ + UIInheritance::Above(*this).depthOffset; }

UIRoot* UIWidget::root() const { return GetComponentInParent<UIRoot>(true); }

void UIWidget::FailField(LoadContext& ctx, const char* field, const std::string& what) {
    ctx.field += ".";
    ctx.field += field;
    ctx.Fail(what);
}

void UIWidget::CheckLoaded(LoadContext& ctx) const {
    if (width_ < 0.0f) FailField(ctx, "width", "must not be negative");
    if (height_ < 0.0f) FailField(ctx, "height", "must not be negative");
    if (alpha_ < 0.0f || alpha_ > 1.0f) FailField(ctx, "alpha", "must lie in 0..1");
}

}  // namespace engine
