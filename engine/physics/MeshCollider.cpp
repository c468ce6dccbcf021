/*
 * Takes its box from the renderer's mesh at each call, so a swapped mesh is noticed without any
 * notification.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

BV_REFLECT(MeshCollider, Collider)

ColliderShape MeshCollider::shape() const {
    // Centre and half extents: 0.5 each way gives size 1.
    Bounds local{glm::vec3(0.0f), glm::vec3(0.5f)};
    if (const MeshRenderer* renderer = GetComponent<MeshRenderer>(); renderer && renderer->mesh())
        local = renderer->mesh()->bounds();
    return {ColliderShape::Kind::Box, local.center, local.size(), 0.0f};
}

}  // namespace engine
