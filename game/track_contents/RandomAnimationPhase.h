#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animator;
}

// Each time it is enabled, its animator jumps into a state at a random phase.
class RandomAnimationPhase : public engine::Behaviour {
    BV_COMPONENT(RandomAnimationPhase)
public:
    engine::Animator* animator = nullptr;
    std::string startingStateName;

    void OnEnable() override;
};
