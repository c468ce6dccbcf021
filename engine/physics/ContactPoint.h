#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// One point where two solid colliders touch, seen from the side that receives it.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, from the other collider towards this one
    float separation = 0.0f;  // negative while they interpenetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
