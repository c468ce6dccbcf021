/*
 * Turns press and click calls into a tint on the target widget and a raised notification. State
 * changes go through Tint, which picks the colour afresh from the enabled and pressed flags, so
 * callers set the flag first and then tint.
 */
#include "engine/ui/UIButton.h"

#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT(UIButton, Behaviour,
           MakeField<UIButton>("onClick", &UIButton::onClick),
           MakeField<UIButton>("isEnabled", &UIButton::isEnabled_),
           MakeField<UIButton>("defaultColor", &UIButton::defaultColor_),
           MakeField<UIButton>("pressed", &UIButton::pressed_),
           MakeField<UIButton>("disabledColor", &UIButton::disabledColor_),
           MakeField<UIButton>("tweenTarget", &UIButton::tweenTarget_))

void UIButton::SetIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    Tint();
}

void UIButton::SetDefaultColor(const glm::vec4& color) {
    defaultColor_ = color;
    Tint();
}

UIWidget* UIButton::TargetWidget() const {
    GameObject* target = tweenTarget_ ? tweenTarget_.get() : gameObject();
    return target ? target->GetComponent<UIWidget>() : nullptr;
}

void UIButton::Awake() {
    // A non-negative alpha means the colour came from data or was already learned by Tint; reading
    // the widget now could pick up a tinted colour instead.
    if (defaultColor_.a >= 0.0f) return;
    const UIWidget* widget = TargetWidget();
    defaultColor_ = widget ? widget->color() : glm::vec4(1.0f);
}

void UIButton::Tint() {
    UIWidget* widget = TargetWidget();
    if (!widget) return;
    // Switched on or off before it woke (a screen's enabling above it): learn the colour first.
    if (defaultColor_.a < 0.0f) defaultColor_ = widget->color();
    // Disabled wins over pressed, so a switched-off button keeps its disabled colour while held.
    widget->SetColor(!isEnabled_ ? disabledColor_ : isPressed_ ? pressed_ : defaultColor_);
}

void UIButton::OnPress(bool isDown) {
    isPressed_ = isDown;
    Tint();
}

void UIButton::OnClick() {
    if (!isEnabled_) return;
    // Nested deliveries (a handler clicking another button from code) restore the outer one.
    UIButton* const outer = current_;
    // Set around the raise so that handlers can ask current() which button was clicked.
    current_ = this;
    onClick.Raise(gameObject());
    current_ = outer;
}

void UIButton::OnEnable() { Tint(); }

void UIButton::OnDisable() {
    // Cleared before tinting, or a button disabled while held would come back in its pressed
    // colour.
    isPressed_ = false;
    Tint();
}

void UIButton::CheckLoaded(LoadContext& ctx) const { onClick.Check(ctx, "onClick", gameObject()); }

}  // namespace engine
