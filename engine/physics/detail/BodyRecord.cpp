/*
 * Carries one rigid body's state between its component and Bullet. PushState loads mass, inertia,
 * gravity, axis locks and velocities before a step, and PullState brings the pose and velocities
 * back after it. FollowTransform and PullState share writtenVersion, which tells the simulation's
 * own transform writes from moves made elsewhere. RebuildCompound finds the inertia at mass 1 that
 * RefreshInertia later scales.
 */
#include "engine/physics/detail/BodyRecord.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectKind.h"

namespace engine::detail {

namespace {
constexpr float kMinMass = 1e-4f;

// Bullet multiplies motion by these factors, so 0 locks an axis: freezing only x gives (0, 1, 1).
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}

btTransform TransformPose(const Transform& t) { return ToBullet(glm::normalize(t.rotation()), t.position()); }
}  // namespace

// The body keeps a pointer to the compound, so compound must stay declared before body to be built
// first and destroyed last.
BodyRecord::BodyRecord(Rigidbody& r) : rb(r), body(1.0f, nullptr, &compound, btVector3(1, 1, 1)) {
    body.setUserPointer(this);
    body.setUserIndex(static_cast<int>(ObjectKind::Body));
    body.forceActivationState(DISABLE_DEACTIVATION);
    // Gravity and drag are applied here, per body, so the world never overrides them.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(0.0f, 0.0f);
}

int BodyRecord::layer() const { return rb.gameObject()->layer; }

void BodyRecord::RebuildCompound() {
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Children report world poses, and the inverse brings them into body space: for an unrotated
    // body at x = 10, a child at x = 12 lands at 2.
    const btTransform toBody = TransformPose(*rb.transform()).inverse();
    for (ColliderRecord* child : children) compound.addChildShape(toBody * child->WorldPose(), child->shape.get());
    btVector3 inertia(1, 1, 1);
    // An empty compound keeps the inertia (1, 1, 1).
    if (!children.empty()) compound.calculateLocalInertia(1.0f, inertia);
    unitInertia = ToGlm(inertia);
    dirty = false;
}

void BodyRecord::FollowTransform() {
    if (rb.transform()->version() == writtenVersion) return;
    const btTransform pose = TransformPose(*rb.transform());
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    writtenVersion = rb.transform()->version();
}

// Inertia grows in proportion to mass, so a new mass needs no rebuild: 0.4 at mass 1 becomes 2 at
// mass 5. The floor matters because Bullet treats mass 0 as static.
void BodyRecord::RefreshInertia() { rb.inertiaTensor_ = unitInertia * std::max(rb.mass, kMinMass); }

void BodyRecord::PushState(const glm::vec3& gravity, float dt) {
    RefreshInertia();
    body.setMassProps(std::max(rb.mass, kMinMass), ToBullet(rb.inertiaTensor_));
    // Derives the world-space inverse inertia from the values just set, so it must follow
    // setMassProps.
    body.updateInertiaTensor();
    body.setGravity(rb.useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    using C = RigidbodyConstraints;
    const btVector3 linear = AxisFactors(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular = AxisFactors(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    rb.ApplyPendingForces(dt);
    // The factors only filter what the solver adds; a velocity set by hand must obey them too.
    rb.velocity_ *= ToGlm(linear);
    rb.angularVelocity_ *= ToGlm(angular);
    // Taken after forces, drag and locks, so it is the velocity the solver starts from.
    stepVelocity = rb.velocity_;
    body.setLinearVelocity(ToBullet(rb.velocity_));
    body.setAngularVelocity(ToBullet(rb.angularVelocity_));
}

void BodyRecord::PullState() {
    const btTransform& pose = body.getWorldTransform();
    Transform* t = rb.transform();
    t->SetPosition(ToGlm(pose.getOrigin()));
    t->SetRotation(ToGlm(pose.getRotation()));
    // Read after both setters; an earlier value would make FollowTransform take this write for an
    // outside move.
    writtenVersion = t->version();
    rb.velocity_ = ToGlm(body.getLinearVelocity());
    rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
}

}  // namespace engine::detail
