#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/render/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
namespace detail {
class ColliderRecord;
}

// A solid or trigger volume that follows its object's transform (scale included).
// It takes part in physics only while a PhysicsSystem runs in the current world.
class Collider : public Component {
    BV_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger = false;

    // The primitive in the object's space, before its scale.
    virtual ColliderShape shape() const = 0;

    // World-space box around the collider, from the transform as it is now (worked out again
    // only after the transform, one of its parents or the shape changed).
    Bounds bounds() const;
    // The rigid body on this object or the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;
    // Casts against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    struct BoundsCache {
        std::uint64_t version = 0;  // transform versions start at 1: nothing is cached yet
        ColliderShape shape;
        Bounds box;
    };

    Bounds ComputeBounds(const ColliderShape& local) const;

    PhysicsSystem* system_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
    mutable BoundsCache boundsCache_;
};

}  // namespace engine
