/*
 * Turns forces and torques into velocity changes for one rigid body. Impulse-like inputs change
 * the velocities at once, while continuous ones add up as accelerations until ApplyPendingForces
 * integrates them over a step and clears them. Enabling registers the body with the current
 * PhysicsSystem; disabling and destruction take it out through system_.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/BodyRecord.h"

namespace engine {

BV_REFLECT(Rigidbody, Component, BV_FIELD(Rigidbody, mass), BV_FIELD(Rigidbody, drag), BV_FIELD(Rigidbody, angularDrag),
           BV_FIELD(Rigidbody, useGravity), BV_FIELD(Rigidbody, isKinematic), BV_FIELD(Rigidbody, constraints))

namespace {
// The velocity change a force-like input causes now or spreads over the next step.
struct VelocityEffect {
    glm::vec3 now{0.0f};
    glm::vec3 perSecond{0.0f};
};

// Mass enters as a matrix so that forces (1/mass on the diagonal) and torques (inverse inertia)
// share this code. At mass 2, a Force of 10 adds 5 per second and an Impulse of 10 adds 5 now.
VelocityEffect EffectOf(const glm::vec3& input, ForceMode mode, const glm::mat3& inverseMass) {
    switch (mode) {
        case ForceMode::Force: return {glm::vec3(0.0f), inverseMass * input};
        case ForceMode::Acceleration: return {glm::vec3(0.0f), input};
        case ForceMode::Impulse: return {inverseMass * input, glm::vec3(0.0f)};
        case ForceMode::VelocityChange: return {input, glm::vec3(0.0f)};
    }
    return {};
}

// The clamp keeps strong drag from reversing the motion: drag 60 at dt 0.02 gives 1 - 1.2, which
// becomes 0.
float DragFactor(float drag, float dt) { return std::clamp(1.0f - drag * dt, 0.0f, 1.0f); }
}  // namespace

Rigidbody::~Rigidbody() {
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic || mass <= 0.0f) return;
    const VelocityEffect e = EffectOf(force, mode, glm::mat3(1.0f / mass));
    velocity_ += e.now;
    acceleration_ += e.perSecond;
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic || mass <= 0.0f) return;
    // A body that just stopped being kinematic (a crash throw) has no compound yet: its inertia
    // must come from its colliders as they are now, not from before.
    if (system_) {
        // RefreshInertia scales what the last compound rebuild left, so the sync comes first.
        // record_ is used unchecked and must be set whenever system_ is.
        system_->SyncToTransforms();
        record_->RefreshInertia();
    }
    const VelocityEffect e = EffectOf(torque, mode, InverseInertiaWorld());
    angularVelocity_ += e.now;
    angularAcceleration_ += e.perSecond;
}

glm::mat3 Rigidbody::InverseInertiaWorld() const {
    const glm::mat3 r = glm::mat3_cast(transform()->rotation());
    // The tensor is diagonal only in body axes, hence the rotation on both sides; the floor
    // prevents a division by zero.
    const glm::vec3 inv = glm::vec3(1.0f) / glm::max(inertiaTensor_, glm::vec3(1e-6f));
    return r * glm::mat3(inv.x, 0, 0, 0, inv.y, 0, 0, 0, inv.z) * glm::transpose(r);
}

void Rigidbody::ApplyPendingForces(float dt) {
    velocity_ = (velocity_ + acceleration_ * dt) * DragFactor(drag, dt);
    angularVelocity_ = (angularVelocity_ + angularAcceleration_ * dt) * DragFactor(angularDrag, dt);
    // Cleared so that a continuous force lasts one step unless it is added again.
    acceleration_ = glm::vec3(0.0f);
    angularAcceleration_ = glm::vec3(0.0f);
}

}  // namespace engine
