#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Stands in for the object's mesh with the mesh's box: every mesh here is a primitive, and
// a box is close enough for what touches them. Without a MeshRenderer and mesh it is the
// unit cube the primitives are built in.
class MeshCollider : public Collider {
    BV_COMPONENT(MeshCollider)
public:
    ColliderShape shape() const override;
};

}  // namespace engine
