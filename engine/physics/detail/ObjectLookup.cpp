/*
 * Recovers the engine record behind a Bullet object by checking its user index before casting the
 * untyped user pointer, so an object of the other kind yields null instead of a bad cast.
 */
#include "engine/physics/detail/ObjectLookup.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectKind.h"

namespace engine::detail {

ColliderRecord* AsCollider(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != static_cast<int>(ObjectKind::Collider)) return nullptr;
    return static_cast<ColliderRecord*>(object->getUserPointer());
}

BodyRecord* AsBody(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != static_cast<int>(ObjectKind::Body)) return nullptr;
    return static_cast<BodyRecord*>(object->getUserPointer());
}

Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
    if (ColliderRecord* c = AsCollider(object)) return &c->collider;
    BodyRecord* b = AsBody(object);
    // Only bodies read the child index, since a standalone collider returned above. With 3
    // children, -1 and 3 both give null.
    if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return &b->children[static_cast<std::size_t>(childIndex)]->collider;
}

}  // namespace engine::detail
