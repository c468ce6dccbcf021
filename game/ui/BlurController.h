#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class BlurEffect;
}

// Keeps the blur of its camera on while a panel that needs it is open; it looks once per
// physics step, so a panel change shows within one step.
class BlurController : public engine::Behaviour {
    BV_COMPONENT(BlurController)
public:
    engine::BlurEffect* blur = nullptr;

    void EnableBlur();
    void DisableBlur();
    bool IsBlurEnabled() const;
    // Touches the blur only when its state differs.
    void SetBlurEnabledIf(bool enabled);
    // The open panels that want the world behind them blurred (the wait panel is not one).
    static bool BlurRequiringPanelOpen();

    void Start() override;
    void FixedUpdate() override;
};
