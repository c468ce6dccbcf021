#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animation;
}

// Stops its legacy animation while the game is paused and plays it from the start again on resume.
class PauseAnimation : public engine::Behaviour {
    BV_COMPONENT(PauseAnimation)
public:
    engine::Animation* animationComponent = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPauseStateChanged();
};
