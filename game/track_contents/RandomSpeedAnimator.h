#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animator;
}

// An animated prop at its own drawn pace: twice as fast in a race by night, half as fast in
// the menu by day, as drawn otherwise.
class RandomSpeedAnimator : public engine::Behaviour {
    BV_COMPONENT(RandomSpeedAnimator)
public:
    float speed = 1.0f;
    engine::Animator* anim = nullptr;

    void Start() override;
    void Update() override;
};
