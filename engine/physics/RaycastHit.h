#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    // The hit rigid body's transform when the collider belongs to one, else the collider's.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
