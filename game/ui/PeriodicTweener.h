#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class TweenPosition;
}

// Plays a position tween from its start at once when enabled, then every `secondsBetweenTweens`.
class PeriodicTweener : public engine::Behaviour {
    BV_COMPONENT(PeriodicTweener)
public:
    engine::TweenPosition* tweener = nullptr;
    float secondsBetweenTweens = 1.0f;
    float secondsUntillNewTween = 0.0f;

    void OnEnable() override;
    void Update() override;
};
