#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

// Objects that switch on once, as the player's car comes within reach behind the prop.
class EnableWhenPlayerIsNear : public engine::Behaviour {
    BV_COMPONENT(EnableWhenPlayerIsNear)
public:
    float distanceToPlayerForThrowing = 30.0f;
    std::vector<engine::GameObject*> targetObjects;
    bool enabled = false;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void enableObjectsIf(bool condition);
};
