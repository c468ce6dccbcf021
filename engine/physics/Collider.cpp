/*
 * Ties a collider's enabling, disabling and destruction to its PhysicsSystem, and works out its
 * world-space box on demand. The system sets system_ when it first takes the collider in, and the
 * pointer outlasts disabling.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include <glm/gtc/matrix_transform.hpp>
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

BV_REFLECT(Collider, Component, BV_FIELD(Collider, isTrigger))

Collider::~Collider() {
    // The derived part is already gone here, so nothing DropCollider reaches may call shape() on
    // this collider.
    if (system_) system_->DropCollider(*this);
}

void Collider::OnEnable() {
    // A parked collider goes back to the system that keeps its record.
    if (PhysicsSystem* s = system_ ? system_ : PhysicsSystem::Current()) s->AddCollider(*this);
}

void Collider::OnDisable() {
    if (system_) system_->ParkCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Bounds Collider::bounds() const {
    const ColliderShape local = shape();
    const std::uint64_t version = transform()->version();
    // The version catches moves and the shape catches field edits, such as a new size on an object
    // that stays still.
    if (boundsCache_.version != version || !(boundsCache_.shape == local)) boundsCache_ = {version, local, ComputeBounds(local)};
    return boundsCache_.box;
}

Bounds Collider::ComputeBounds(const ColliderShape& local) const {
    const Transform* t = transform();
    const ColliderShape s = local.Scaled(t->lossyScale());
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Half extents of the scaled shape: size 2 under scale 3 gives 6, so half is 3.
    const glm::vec3 half = s.kind == ColliderShape::Kind::Sphere ? glm::vec3(s.radius) : s.size * 0.5f;
    // A sphere's box does not turn with it.
    if (s.kind == ColliderShape::Kind::Sphere) return {glm::vec3(pose * glm::vec4(s.center, 1.0f)), half};
    return Bounds{s.center, half}.Transformed(pose);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return system_ && system_->RaycastSingle(*this, ray, hit, maxDistance);
}

}  // namespace engine
