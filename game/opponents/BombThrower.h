#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Transform;
}

class Pull;

// Drops a bomb of its pool at the launch point, unparented, with no cycle of its own.
class BombThrower : public engine::Behaviour {
    BV_COMPONENT(BombThrower)
public:
    engine::Transform* launchPosition = nullptr;
    Pull* bombsPull = nullptr;

    BombThrower();

    void LaunchBomb();

    void Start() override;
};
