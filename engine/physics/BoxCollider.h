/*
 * A collider whose box is read straight from its two fields on each shape() call, so an edit shows
 * at the next sync.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    BV_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ColliderShape shape() const override { return {ColliderShape::Kind::Box, center, size, 0.0f}; }
};

}  // namespace engine
