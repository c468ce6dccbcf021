#pragma once

#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"

namespace engine {
class Collider;
}

namespace engine::detail {

class BodyRecord;

// What the simulation keeps of one collider: its Bullet shape, sized to the collider's
// fields and its object's scale, and its own collision object. The object is in the
// world unless the shape is part of a dynamic body's compound instead.
class ColliderRecord {
public:
    explicit ColliderRecord(Collider& c);

    // What decides the collider's place in the broad phase; a change means re-adding it.
    struct FilterKey {
        int layer = 0;
        bool trigger = false;
        const BodyRecord* body = nullptr;
        bool operator==(const FilterKey&) const = default;
    };

    // Resizes the shape to the collider's fields and the transform's scale; true when it changed.
    bool RefreshShape(bool transformChanged);
    // The shape's world pose from the transform as it is now.
    btTransform WorldPose() const;
    FilterKey CurrentKey() const;
    // Collision flags for an object standing on its own with this key.
    static int FlagsFor(const FilterKey& key);

    Collider& collider;
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject object;
    ColliderShape local;   // the collider's fields as last applied
    ColliderShape scaled;  // the same under the object's scale
    std::uint64_t version = 0;
    BodyRecord* body = nullptr;      // the registered rigid body the collider belongs to
    BodyRecord* compound = nullptr;  // set while the shape is a child of that body's compound
    bool inWorld = false;
    bool live = false;   // enabled on an active object; else parked, out of the world, its contacts ended
    bool stale = true;   // pose and body to be found afresh at the next sync
    FilterKey key;
    std::size_t index = 0;  // slot in the system's list
};

}  // namespace engine::detail
