/*
 * Resolves a bomb's contact with a car by the car's exact class, and switches the bomb between its
 * whole and its exploded look. OnTriggerEnter picks the outcome, expansiveForceOn throws the car,
 * and enableExplossionEffects swaps the visuals and the collider. OnEnable undoes the swap, so a
 * reused bomb starts whole.
 */
#include "game/opponents/Bomb.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
const glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
const glm::vec3 kBlastTorque{2.5f, 0.0f, 1.0f};
constexpr float kHitGroundAhead = 0.1f;

void Play(std::string_view sound) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play(sound);
}

}  // namespace

void Bomb::ItemGet(Controller*) {}

void Bomb::Enable() { gameObject()->SetActive(true); }

void Bomb::OnEnable() {
    enableExplossionEffects(false);
    SetActive(hitGroundParticle, false);
}

// Compares exact types, because the enemy cars are Controllers too and a plain cast test would
// take them for the player. A class derived from one of these three matches no branch.
void Bomb::OnTriggerEnter(engine::Collider* other) {
    Controller* car = other->gameObject()->GetComponent<Controller>();
    if (!car) return;
    const std::type_info& kind = typeid(*car);
    if (kind == typeid(ControllerEnemyFollow)) {
        HitObstacleEnemyF(static_cast<ControllerEnemyFollow*>(car));
    } else if (kind == typeid(ControllerEnemyRandom)) {
        HitObstacleEnemyR(static_cast<ControllerEnemyRandom*>(car));
        explode(other);
    } else if (kind == typeid(Controller)) {
        // The result decides just the throw and the loss of life; the explosion shows either way.
        if (HitObstaclePlayer(car)) expansiveForceOn(other);
        enableExplossionEffects(true);
    }
}

void Bomb::explode(engine::Collider* avatar) {
    expansiveForceOn(avatar);
    enableExplossionEffects(true);
}

void Bomb::expansiveForceOn(engine::Collider* avatar) {
    engine::GameObject* hit = avatar->gameObject();
    const bool isPlayer = hit->CompareTag("Player");
    // The player's physics are enabled before the force and torque are applied below.
    if (isPlayer)
        if (Controller* player = hit->GetComponent<Controller>()) player->EnablePhysics();
    if (engine::Rigidbody* body = avatar->attachedRigidbody()) {
        body->AddForce(kUp * expansiveForce);
        body->AddTorque(kBlastTorque, engine::ForceMode::Impulse);
    }
    // Runs even when the collider has no Rigidbody, so the player's life ends with or without the
    // throw.
    if (isPlayer)
        if (GameAttribute* race = GameAttribute::Instance()) race->life = 0.0f;
}

void Bomb::enableExplossionEffects(bool on) {
    SetActive(explossionParticles, on);
    SetActive(model, !on);
    // With its collider off, an exploded bomb gets no second contact until OnEnable turns it back
    // on.
    if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(!on);
    SetActive(groundExplossion, on);
    if (groundExplossion) {
        // Keeps x and z but pins the height: a mark at y 0.8 moves to 0.01, just above the road
        // plane at 0.
        const glm::vec3 at = groundExplossion->transform()->position();
        groundExplossion->transform()->SetPosition({at.x, kMarkHeight, at.z});
    }
    if (on) Play("Explossion");
    SetActive(shadow, !on);
}

void Bomb::OnBarrelHitGround() {
    Play("ExplossiveBarrelHitGround");
    if (!hitGroundParticle) return;
    engine::Transform* effect = hitGroundParticle->transform();
    effect->SetPosition(transform()->position() + kWorldForward * kHitGroundAhead);
    // Detached so that it stays where the barrel landed while the bomb moves on. Being no child
    // any more, it is hidden again by OnEnable and not by the bomb's own deactivation.
    effect->SetParent(nullptr);
    hitGroundParticle->SetActive(true);
}

void Bomb::SetActive(engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

BV_REFLECT(Bomb, ObstacleType, BV_FIELD(Bomb, model), BV_FIELD(Bomb, expansiveForce),
           BV_FIELD(Bomb, explossionParticles), BV_FIELD(Bomb, groundExplossion), BV_FIELD(Bomb, shadow),
           BV_FIELD(Bomb, hitGroundParticle))
