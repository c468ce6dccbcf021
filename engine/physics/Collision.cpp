/*
 * Answers who the other side of a contact is, by way of its collider, and stores the contact
 * points. With no collider set, the lookups give null.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const {
    // The body may sit on an ancestor, so this can differ from gameObject()'s transform.
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider ? collider->transform() : nullptr;
}

void Collision::AddContact(const ContactPoint& p) {
    if (count_ < kMaxContacts) points_[count_++] = p;
}

}  // namespace engine
