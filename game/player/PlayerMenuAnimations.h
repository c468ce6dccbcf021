#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animator;
}

// Picks a vehicle's menu pose by number each time it is shown.
class PlayerMenuAnimations : public engine::Behaviour {
    BV_COMPONENT(PlayerMenuAnimations)
public:
    int animation = 0;
    engine::Animator* anim = nullptr;

    void OnEnable() override;
};
