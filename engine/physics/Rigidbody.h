#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsSystem;
namespace detail {
class BodyRecord;
}

// Puts its object (and the colliders on it and below it) under physics. A dynamic body
// is moved by the simulation, which writes the transform after each fixed step; a
// kinematic one follows its transform and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
    BV_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    glm::vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }
    // Diagonal of the inertia tensor in the body's space (from its colliders once simulated).
    glm::vec3 inertiaTensor() const { return inertiaTensor_; }

    // Kinematic bodies ignore forces, as they ignore the simulation.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class detail::BodyRecord;

    // Folds the forces gathered since the last step, and drag, into the velocities.
    void ApplyPendingForces(float dt);
    glm::mat3 InverseInertiaWorld() const;

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 acceleration_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 inertiaTensor_{1.0f};
    PhysicsSystem* system_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
