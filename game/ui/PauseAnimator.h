#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animator;
}

// Holds its animator still while the game is paused; a run starting or ending sets it going again.
class PauseAnimator : public engine::Behaviour {
    BV_COMPONENT(PauseAnimator)
public:
    engine::Animator* animator = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPauseStateChanged();
    void ResetSpeed();
};
