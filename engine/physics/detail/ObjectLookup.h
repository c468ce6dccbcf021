#pragma once

class btCollisionObject;

namespace engine {
class Collider;
}

namespace engine::detail {

class BodyRecord;
class ColliderRecord;

// The records behind Bullet's collision objects (null when the object is the other kind).
ColliderRecord* AsCollider(const btCollisionObject* object);
BodyRecord* AsBody(const btCollisionObject* object);
// The collider a contact or hit is on: for a compound, its child `childIndex`.
Collider* ColliderAt(const btCollisionObject* object, int childIndex);

}  // namespace engine::detail
