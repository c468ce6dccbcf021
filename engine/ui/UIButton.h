#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UINotification.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {

class UIWidget;

// A clickable widget: a click (UIEventSystem) raises onClick while current() answers this
// button. With isEnabled off it takes the touch but does nothing and shows its disabled
// colour; a disabled component takes no touches at all. It tints the first widget of
// `tweenTarget` (its own object when null): defaultColor, pressed while held, disabledColor.
// Without a defaultColor in data the default is the widget's own colour when it wakes.
class UIButton final : public Behaviour, public UIPointerHandler {
    BV_COMPONENT(UIButton)
public:
    UINotification onClick;

    // The button whose click is being delivered; null outside a delivery.
    static UIButton* current() { return current_; }

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    glm::vec4 defaultColor() const { return defaultColor_; }
    void SetDefaultColor(const glm::vec4& color);
    glm::vec4 pressedColor() const { return pressed_; }
    glm::vec4 disabledColor() const { return disabledColor_; }
    GameObject* tweenTarget() const { return tweenTarget_.get(); }
    bool isPressed() const { return isPressed_; }

    void OnPress(bool isDown) override;
    void OnClick() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Data: every click binding names a method its target has.
    void CheckLoaded(LoadContext& ctx) const;

private:
    // The colour the state calls for, on the target's widget.
    void Tint();
    UIWidget* TargetWidget() const;

    bool isEnabled_ = true;
    glm::vec4 defaultColor_{-1.0f};  // negative: the widget's colour, taken at Awake
    glm::vec4 pressed_{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 disabledColor_{0.5f, 0.5f, 0.5f, 1.0f};
    Handle<GameObject> tweenTarget_;
    bool isPressed_ = false;
    inline static UIButton* current_ = nullptr;
};

}  // namespace engine
