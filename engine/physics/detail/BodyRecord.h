#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace engine {
class Rigidbody;
}

namespace engine::detail {

class ColliderRecord;

// What the simulation keeps of one rigid body. Dynamic bodies are a Bullet rigid body
// whose compound shape holds the solid colliders that belong to it; kinematic ones only
// mark their colliders as moving, so this stays out of the world.
class BodyRecord {
public:
    explicit BodyRecord(Rigidbody& rb);

    // Refills the compound from `children` at their present poses; call while out of the world.
    void RebuildCompound();
    // Takes the transform's pose if something other than the simulation moved it.
    void FollowTransform();
    // The component's inertia from the compound as last rebuilt and its mass.
    void RefreshInertia();
    // Before a step: the body's fields and velocities.
    void PushState(const glm::vec3& gravity, float dt);
    // After a step: the simulated pose to the transform, the velocities back to the component.
    void PullState();
    int layer() const;

    Rigidbody& rb;
    btCompoundShape compound;
    btRigidBody body;
    std::vector<ColliderRecord*> children;  // compound child i is children[i]
    glm::vec3 unitInertia{1.0f};            // inertia of the compound at mass 1
    glm::vec3 stepVelocity{0.0f};           // the velocity it went into the last step with
    bool dynamic = false;
    bool inWorld = false;
    bool dirty = true;  // the compound no longer matches `children`
    int addedLayer = 0;  // the layer the body had when it entered the world
    std::uint64_t writtenVersion = 0;
    std::size_t index = 0;  // slot in the system's list
};

}  // namespace engine::detail
