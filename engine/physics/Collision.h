#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter/Stay/Exit tell one side about a solid contact: the other side,
// where they touch (no points on exit) and how fast they met.
class Collision {
public:
    // Bullet keeps at most four points for a pair of shapes.
    static constexpr std::size_t kMaxContacts = 4;

    Collider* collider = nullptr;  // the other side's collider
    // The other side's velocity minus this side's, as they went into the step (static and
    // kinematic sides count as still).
    glm::vec3 relativeVelocity{0.0f};

    Rigidbody* rigidbody() const;  // the other collider's body, or null
    GameObject* gameObject() const;
    // The other body's transform when it has one, else its collider's.
    Transform* transform() const;

    std::span<const ContactPoint> contacts() const { return {points_.data(), count_}; }
    std::size_t contactCount() const { return count_; }
    // Keeps the first kMaxContacts points; later ones are dropped.
    void AddContact(const ContactPoint& p);

private:
    std::array<ContactPoint, kMaxContacts> points_{};
    std::size_t count_ = 0;
};

}  // namespace engine
