/*
 * Drives an obstacle along its own z axis and decides what stops it. Enable registers it with the
 * road and starts a coroutine that waits for the race, draws a speed and sets `movingItem`. While
 * that flag is set, Update moves the obstacle each frame. Contacts arrive through ItemGet and
 * OnTriggerEnter, and they, the end of the race and Disable all stop it through ResetMovingItem.
 * Nothing but the coroutine sets the flag again, so a stopped obstacle stays put until it is next
 * enabled.
 */
#include "game/track_contents/MovingObstacle.h"

#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleContact.h"

namespace {

// A missing GameAttribute counts as no race, so callers that get true may use the instance
// directly.
bool RaceIsOn() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->isPlaying;
}

}  // namespace

void MovingObstacle::Start() {
    ObstacleType::Start();
    SetItemType();
}

void MovingObstacle::Enable() {
    Item::Enable();
    LightsOff();
    // Paired with the removal in Disable, so the road's list holds the obstacle only while it is
    // in use.
    if (PatternSystem* road = PatternSystem::Instance()) road->AddActiveObstacle(gameObject());
    StartCoroutine(UseMovingItem());
}

void MovingObstacle::Disable() {
    Item::Disable();
    if (movingItem) ResetMovingItem();
    if (PatternSystem* road = PatternSystem::Instance()) road->RemoveActiveObstacle(gameObject());
}

engine::Task MovingObstacle::UseMovingItem() {
    while (!RaceIsOn()) co_await engine::NextFrame{};
    // A speedMove of 6 draws from 1.5 to 6, and -6 draws from -6 to -1.5, so the bounds stay in
    // rising order. Zero draws nothing and leaves randSpeed as it was.
    if (speedMove > 0.0f)
        randSpeed = engine::Random::Range(kMinSpeed, speedMove);
    else if (speedMove < 0.0f)
        randSpeed = engine::Random::Range(speedMove, -kMinSpeed);
    StartAnimation();
    SetEngineSound(true);
    itemActive = true;
    movingItem = true;
}

// Ends the drive but leaves `itemActive` alone, so the obstacle can still be hit.
void MovingObstacle::ResetMovingItem() {
    movingItem = false;
    StopAnimation();
    SetEngineSound(false);
}

void MovingObstacle::SetEngineSound(bool on) {
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->SetEnabled(on);
}

void MovingObstacle::Update() {
    ThrowingClon();
    MovingItem();
    UpdateLights();
}

void MovingObstacle::MovingItem() {
    if (!movingItem) return;
    if (!itemActive || !RaceIsOn()) {
        ResetMovingItem();
        return;
    }
    // A pause stops only the animation and the movement. `movingItem` stays set, so the drive
    // resumes at the same speed afterwards.
    if (GameAttribute::Instance()->pause) {
        StopAnimation();
        return;
    }
    StartAnimation();
    transform()->Translate(glm::vec3(0.0f, 0.0f, randSpeed * engine::Time::deltaTime()));
}

void MovingObstacle::ItemGet(Controller* car) {
    ObstacleType::ItemGet(car);
    if (!car) return;
    // typeid matches the exact class, where a cast to Controller would accept the derived police
    // cars as well. The random police car needs its own branch because it stops the obstacle only
    // when enemyRVulnerable says so.
    const std::type_info& kind = typeid(*car);
    if (kind == typeid(Controller) || kind == typeid(ControllerEnemyFollow)) {
        ResetMovingItem();
    } else if (kind == typeid(ControllerEnemyRandom)) {
        const GameController* run = GameController::Instance();
        Controller* player = run ? run->GetPlayerController() : nullptr;
        if (player && enemyRVulnerable(static_cast<ControllerEnemyRandom*>(car), player)) ResetMovingItem();
    }
}

void MovingObstacle::OnTriggerEnter(engine::Collider* other) {
    // Once stopped, the obstacle ignores further triggers.
    if (!itemActive || !movingItem) return;
    engine::GameObject& object = *other->gameObject();
    // The object itself is tried first, then its parent, then the car test. Each item branch
    // returns, so an item that neither stops movers nor is thrown leaves the drive unchanged.
    if (Item* item = ObstacleContact::TaggedItem(object)) {
        if (ObstacleContact::StopsMovers(item->itemType))
            ResetMovingItem();
        else if (item->itemType == TypeItem::Throw)
            ObstacleContact::KnockThrow(*this, *item);
        return;
    }
    // Covers a collider on a child object, where the tag and the Item sit one level up.
    if (engine::Transform* parent = object.transform()->parent(); parent && parent->gameObject()->CompareTag("Item")) {
        const Item* owner = parent->gameObject()->GetComponent<Item>();
        if (owner && ObstacleContact::StopsMovers(owner->itemType)) ResetMovingItem();
        return;
    }
    if (ObstacleContact::IsCrashingCar(*other)) ResetMovingItem();
}

// Both components are demanded at load, because SetEngineSound passes over a missing source in
// silence.
void MovingObstacle::CheckLoaded(engine::LoadContext& ctx) const {
    if (!GetComponent<engine::Rigidbody>())
        ctx.Fail("a moving obstacle needs a Rigidbody beside it: without one its trigger meets no obstacle standing still");
    if (!GetComponent<engine::AudioSource>())
        ctx.Fail("a moving obstacle needs an AudioSource beside it: the engine sound it switches on while it drives");
}

BV_REFLECT(MovingObstacle, ObstacleType)
