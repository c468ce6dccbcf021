#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/render/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
class BodyRecord;
class ColliderRecord;
class RayCollector;
}

// The physics of one world. After every FixedUpdate it brings the simulation up to date
// with the transforms, steps it, writes dynamic bodies back to their transforms and
// raises the trigger and collision callbacks of the step. Add it to the world before creating colliders:
// a collider enabled while there is none stays inert until it is enabled again.
class PhysicsSystem final : public Subsystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system of the current world, or null.
    static PhysicsSystem* Current();
    static inline const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    void FixedStep(double dt) override;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

    // Queries see the transforms as they are now, not as of the last step.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                      std::uint32_t layerMask, QueryTriggerInteraction triggers);

    // Trigger pairs, and solid pairs that report collisions, in contact after the last step.
    std::size_t triggerContactCount() const;
    std::size_t collisionContactCount() const;
    // Colliders with a record here: those taking part, and those parked while disabled or inactive.
    std::size_t liveColliderCount() const;
    std::size_t parkedColliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // A collider that becomes enabled on an active object takes part again; the first time,
    // its record and Bullet objects are made. They are kept while it is disabled or inactive
    // (parked, out of the broad phase) and freed only with the collider.
    void AddCollider(Collider& c);
    // Takes the collider out of the simulation and ends its contacts without callbacks.
    void ParkCollider(Collider& c);
    void DropCollider(Collider& c);
    void MoveColliderSlot(detail::ColliderRecord& r, std::size_t slot);
    void ForgetContacts(const Collider& c);
    bool RaycastSingle(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    bool HitsTriggers(QueryTriggerInteraction q) const;

    // Brings Bullet's objects up to date with the components and transforms.
    void SyncToTransforms();
    void SyncCollider(detail::ColliderRecord& r, bool topologyChanged);
    void PlaceInCompound(detail::ColliderRecord& r, detail::BodyRecord* compound);
    void SyncBody(detail::BodyRecord& b);
    detail::BodyRecord* BodyOf(const Collider& c) const;
    void AddToWorld(detail::ColliderRecord& r);
    void RemoveFromWorld(detail::ColliderRecord& r);
    void AddToWorld(detail::BodyRecord& b);
    void RemoveFromWorld(detail::BodyRecord& b);
    void CastRay(detail::RayCollector& rays);
    bool TriggerPairCounts(const Collider& a, const Collider& b) const;
    bool CollisionPairCounts(const Collider& a, const Collider& b) const;
    void CollectContacts();

    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_ = kDefaultGravity;
    bool queriesHitTriggers_ = false;
};

}  // namespace engine
