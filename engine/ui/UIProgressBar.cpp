/*
 * Shows a value from 0 to 1 as a background with a fill that grows from the left. The fill is
 * either a quad drawn here or a separate foreground sprite whose width is kept in step; both take
 * their size from fillRect.
 */
#include "engine/ui/UIProgressBar.h"

#include <algorithm>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UISprite.h"

namespace engine {

BV_REFLECT(UIProgressBar, UIWidget,
           MakeField<UIProgressBar>("value", &UIProgressBar::value_),
           MakeField<UIProgressBar>("backgroundSprite", &UIProgressBar::backgroundSprite_),
           MakeField<UIProgressBar>("foregroundSprite", &UIProgressBar::foregroundSprite_),
           MakeField<UIProgressBar>("foregroundColor", &UIProgressBar::foregroundColor_),
           MakeField<UIProgressBar>("padding", &UIProgressBar::padding_),
           MakeField<UIProgressBar>("foreground", &UIProgressBar::foreground_))

UIProgressBar::UIProgressBar()
    : backgroundSprite_(SpriteLibrary::Find("bar")), foregroundSprite_(SpriteLibrary::Find("bar")) {
    SetWidth(300.0f);
    SetHeight(24.0f);
    SetColor({0.12f, 0.12f, 0.14f, 0.75f});
}

void UIProgressBar::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a full bar raises no onChange.
    if (value == value_) return;
    value_ = value;
    // Sized before onChange, so listeners already see the new width.
    SizeForeground();
    onChange.Raise(value_);
}

void UIProgressBar::SetForeground(UISprite* sprite) {
    foreground_ = sprite;
    SizeForeground();
}

UIRect UIProgressBar::trackRect() const { return localRect().Inset(padding_); }

UIRect UIProgressBar::fillRect() const {
    UIRect fill = trackRect();
    // A track from x 10 to 290 at value 0.25 ends at 10 + 280 * 0.25 = 80.
    fill.max.x = fill.min.x + fill.width() * value_;
    return fill;
}

void UIProgressBar::SizeForeground() {
    if (UISprite* sprite = foreground_.get()) sprite->SetWidth(fillRect().width());
}

void UIProgressBar::LateUpdate() {
    UIWidget::LateUpdate();
    // Repeated each frame because the bar's rectangle or padding can change without SetValue.
    SizeForeground();
}

void UIProgressBar::Draw(UIQuadWriter& writer) {
    if (backgroundSprite_) writer.AddSprite(*backgroundSprite_, localRect(), color());
    // Skipped when a foreground sprite is set, or the fill would appear twice.
    if (foregroundSprite_ && !foreground_) writer.AddSprite(*foregroundSprite_, fillRect(), foregroundColor_);
}

void UIProgressBar::CheckLoaded(LoadContext& ctx) const {
    UIWidget::CheckLoaded(ctx);
    // Data writes value_ directly, past the clamp in SetValue, so the range is checked here.
    if (value_ < 0.0f || value_ > 1.0f) FailField(ctx, "value", "must lie in 0..1");
}

}  // namespace engine
