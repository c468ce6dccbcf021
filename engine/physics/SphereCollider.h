/*
 * Describes a sphere by center and radius; shape() also gives its diameter as the size on each
 * axis.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    BV_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ColliderShape shape() const override { return {ColliderShape::Kind::Sphere, center, glm::vec3(radius * 2.0f), radius}; }
};

}  // namespace engine
