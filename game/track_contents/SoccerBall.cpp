/*
 * Holds a ball still at its start marker, kicks it once when the player's car gets close behind
 * it, and knocks it again on contact with the car. The flag `throwed` limits Update to one kick,
 * and reset, run on every enable, clears it so the ball can be used again.
 */
#include "game/track_contents/SoccerBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

namespace {

constexpr float kBounceImpulse = 20.0f;

}  // namespace

void SoccerBall::Start() {
    throwed = false;
    rb = GetComponent<engine::Rigidbody>();
    if (startPosition) transform()->SetPosition(startPosition->position());
}

void SoccerBall::OnEnable() {
    // reset needs the body, and this can run before Start has fetched it.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    reset();
}

void SoccerBall::reset() {
    throwed = false;
    if (rb) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->useGravity = false;
        rb->isKinematic = true;
    }
    if (startPosition) transform()->SetLocalPosition(startPosition->localPosition());
}

void SoccerBall::Update() {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player || throwed) return;
    const float z = transform()->position().z, playerZ = player->transform()->position().z;
    // At a reach of 25 and a car at z 100, a ball at 125 is kicked, while one at 126 or at 100 is
    // not.
    if (z <= playerZ + distanceToPlayerForThrowing && z > playerZ) throwBall();
}

// Kicked toward the road: the side impulse points away from the side it stands on.
void SoccerBall::throwBall() {
    throwed = true;
    if (!rb) return;
    // A kinematic body does not respond to forces, so this must come before the impulse.
    rb->isKinematic = false;
    rb->useGravity = true;
    const float side = transform()->position().x > 0.0f ? -force.x : force.x;
    rb->AddForce({side, force.y, force.z}, engine::ForceMode::Impulse);
}

void SoccerBall::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject();
    if (!rb || !other || !other->CompareTag("Player")) return;
    const float side = engine::Random::value() > 0.5f ? -kBounceImpulse : kBounceImpulse;
    rb->AddForce({side, kBounceImpulse, kBounceImpulse}, engine::ForceMode::Impulse);
}

BV_REFLECT(SoccerBall, engine::Behaviour, BV_FIELD(SoccerBall, distanceToPlayerForThrowing),
           BV_FIELD(SoccerBall, force), BV_FIELD(SoccerBall, startPosition))
