/*
 * Turns a touch into a flying copy and, if the player would notice it, a sound. ItemGet drops
 * touches that come too soon, ThrowItem notes the place and decides on the sound, and MoveItem
 * picks the kind of flight.
 */
#include "game/track_contents/Throw.h"

#include <typeinfo>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"

void Throw::Start() {
    ObstacleType::Start();
    SetItemType();
}

void Throw::SetItemType() { itemType = TypeItem::Throw; }

void Throw::ItemGet(Controller* controller) {
    if (!controller || !(engine::Time::time() - throwTime > 1.0f)) return;
    ThrowItem(GetHitDir(controller), controller);
}

void Throw::ThrowItem(const glm::vec3& hitDirection, Controller* controller) {
    // Where it was knocked: once thrown it waits at the parking place.
    const glm::vec3 knockedAt = transform()->position();
    MoveItem(hitDirection, controller);
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    // An exact type test: ControllerEnemyRandom is also a Controller, so a dynamic_cast would
    // count police cars as the player.
    const bool byPlayer = controller && typeid(*controller) == typeid(Controller);
    const bool heard =
        byPlayer || (player && sounds->IsAudibleEnemyDistance(glm::distance(knockedAt, player->transform()->position())));
    if (heard) sounds->Play("HitThrowObj");
}

void Throw::MoveItem(glm::vec3 hitDir, Controller* controller) {
    // A dead-centre hit gets a small random sideways push, so the object does not fly off straight
    // ahead.
    if (hitDir.x == 0.0f) hitDir.x = engine::Random::Range(0, 2) == 0 ? 0.1f : -0.1f;
    // The typeid test must stay ahead of the static_cast, which is valid only for that exact type.
    const bool policeClosingIn = controller && typeid(*controller) == typeid(ControllerEnemyRandom) &&
                                 static_cast<ControllerEnemyRandom*>(controller)->IsReachingPlayer();
    // Before the sideways part, the physics throw rises at about 63 degrees (2 up to 1 forward)
    // and the scripted one at about 40 (0.85 to 1).
    if (!controller || policeClosingIn)
        ThrowClon(this, glm::normalize(glm::vec3(hitDir.x, 2.0f, 1.0f)), 8.0f, -10.0f, 30.0f, true);
    else
        ThrowClon(this, glm::normalize(glm::vec3(hitDir.x, 0.85f, 1.0f)), 10.0f, -10.0f, 5.0f, false);
}

void Throw::CheckLoaded(engine::LoadContext& ctx) const {
    if (GetComponent<engine::Rigidbody>()) return;
    ctx.Fail("a Throw needs a Rigidbody: a knock by no car flies the whole object by physics");
}

BV_REFLECT(Throw, ObstacleType)
