/*
 * Finds the road under the car by raycast and keeps the result for the movement code, along with
 * helpers for the car's box in world scale. UpdateGroundInfo must run before the ground state is
 * read, because the getters and SetCharacterToGround use only the stored result.
 */
#include "game/player/Controller.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

void Controller::UpdateGroundInfo() {
    const engine::Transform* car = transform();
    const glm::vec3 down = -car->up();
    const glm::vec3 centre = car->position() + car->up() * GetBoxCenter().y;
    // Half the box plus 0.2: a box 1.2 high gives a ray of 0.8 from its centre, so ground up to
    // 0.2 below the underside still counts.
    const float reach = GetBoxSize().y * 0.5f + 0.2f;
    engine::RaycastHit hit;
    // A gap under the centre still counts as ground when the front edge is over it.
    const bool found = engine::Physics::Raycast(centre, down, hit, reach, groundMask) ||
                       engine::Physics::Raycast(centre + car->forward() * (GetBoxSize().z * 0.5f), down, hit, reach,
                                                groundMask);
    isGrounded = found;
    // nullFloat marks "no ground", and SetCharacterToGround tests for exactly that value.
    groundHeight = found ? hit.point.y : nullFloat;
    ground = found ? hit.transform() : nullptr;
}

void Controller::SetCharacterToGround() {
    if (groundHeight == nullFloat) return;
    // Puts the underside on the ground. With ground 0, box height 1, centre offset 0.4 and no
    // extra offset the car goes to 0.1, and 0.1 + 0.4 - 0.5 is 0.
    SetCarHeight(groundHeight + GetBoxSize().y * 0.5f - GetBoxCenter().y + currentGroundOffset);
    if (shadow) shadow->gameObject()->SetActive(true);
}

bool Controller::IsGrounded() const { return isGrounded; }

float Controller::GetGroundHeight() const { return groundHeight; }

engine::Transform* Controller::GetGround() const { return ground; }

// Measures the underside against world height 0, not against the ground found by the raycast.
bool Controller::IsOnFloor() { return transform()->position().y + GetBoxCenter().y - 0.5f * GetBoxSize().y < 0.1f; }

engine::BoxCollider* Controller::GetBoxCollider() {
    // Looked up on first use and kept. The result can be null, and the box helpers then fall back
    // to zero sizes or the car's position.
    if (!box) box = GetComponent<engine::BoxCollider>();
    return box;
}

glm::vec3 Controller::GetBoxCenter() {
    const engine::BoxCollider* collider = GetBoxCollider();
    return collider ? collider->center * transform()->localScale() : glm::vec3(0.0f);
}

glm::vec3 Controller::GetBoxSize() {
    const engine::BoxCollider* collider = GetBoxCollider();
    return collider ? collider->size * transform()->localScale() : glm::vec3(0.0f);
}

glm::vec3 Controller::GetBoxHalfSize() { return GetBoxSize() * 0.5f; }

glm::vec3 Controller::GetBoxMax() {
    const engine::BoxCollider* collider = GetBoxCollider();
    return collider ? collider->bounds().max() : transform()->position();
}

glm::vec3 Controller::GetBoxMin() {
    const engine::BoxCollider* collider = GetBoxCollider();
    return collider ? collider->bounds().min() : transform()->position();
}

bool Controller::InsideBounds(float x, float y, float z) {
    const glm::vec3 lo = GetBoxMin();
    const glm::vec3 hi = GetBoxMax();
    // Strict on all sides, so without a collider, where both corners are the same point, nothing
    // is inside.
    return x > lo.x && x < hi.x && y > lo.y && y < hi.y && z > lo.z && z < hi.z;
}
