#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The fall-off part of an obstacle: a car that drives off it tips to fallRot. A plain
// component, not an item; its item finds it on a direct child (Item::HasObstacleFall).
class ObstacleFall : public engine::Behaviour {
    BV_COMPONENT(ObstacleFall)
public:
    glm::vec3 fallRot{25.0f, 0.0f, 0.0f};  // Euler angles, degrees
};
