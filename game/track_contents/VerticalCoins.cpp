/*
 * Drops a coin bag from the sky ahead of the player and pays out when the player's car takes it.
 * Enable decides from the race time whether the bag appears, then starts a coroutine that lifts it
 * once the race is playing. From then on Update lowers it each frame while verticalMovingItem is
 * set, and landing, Disable or a stopped race clears that flag.
 */
#include "game/track_contents/VerticalCoins.h"

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

namespace {

constexpr float kWaitHeight = 50.0f;
constexpr float kFallDistance = 50.0f;
constexpr float kDustHeight = 15.0f;
constexpr float kLandingHeight = 5.0f;
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

void PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

void StopSound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop(name);
}

bool RacePlaying() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->isPlaying;
}

}  // namespace

void VerticalCoins::Start() {
    ObstacleType::Start();
    SetItemType();
}

void VerticalCoins::SetItemType() { itemType = TypeItem::Vertical_Coins; }

void VerticalCoins::Enable() {
    GameController* run = GameController::Instance();
    // With a first time of 20, a minimum gap of 30 and the last bag at 40, a placement at 60 is
    // refused and one at 71 is shown.
    const bool shown = run->raceTime >= run->verticalCoinsIniTime &&
                       run->raceTime - run->verticalCoinsTime > run->verticalCoinsMinTime;
    if (!shown) {
        Item::Disable();
        SetChildRenderersEnabled(false);
        return;
    }
    ObstacleType::Enable();
    SetChildRenderersEnabled(true);
    StartCoroutine(UseVerticalMovingItem());
    // Stamped only for a bag that is shown, so refused placements do not push back the next one.
    run->verticalCoinsTime = run->raceTime;
}

void VerticalCoins::Disable() {
    Item::Disable();
    verticalMovingItem = false;
    StopSound("CoinsFalling");
}

// Waits because VerticalMovingItem clears the flag whenever the race is not playing; set earlier,
// it would be lost before the fall began.
engine::Task VerticalCoins::UseVerticalMovingItem() {
    while (!RacePlaying()) co_await engine::NextFrame{};
    const glm::vec3 at = transform()->position();
    transform()->SetPosition({at.x, kWaitHeight, at.z});
    // The placement switched the dust on with the item; up here it would hang in the sky.
    SetParticlesActive(false);
    verticalMovingItem = true;
    verticalCrashSound = false;
}

void VerticalCoins::Update() {
    ObstacleType::Update();
    VerticalMovingItem();
}

void VerticalCoins::VerticalMovingItem() {
    if (!itemActive || !verticalMovingItem) {
        verticalMovingItem = false;
        return;
    }
    if (!RacePlaying()) {
        verticalMovingItem = false;
        return;
    }
    engine::Transform* bag = transform();
    const glm::vec3 at = bag->position();
    if (at.y <= 0.0f) {
        // Removes the overshoot of the last step, which can end below the road.
        bag->SetPosition({at.x, 0.0f, at.z});
        verticalMovingItem = false;
        return;
    }
    const Controller* player = GameController::Instance()->GetPlayerController();
    // The bag hangs at its height until the car is less than 50 behind it along z.
    if (!player || !(at.z - player->transform()->position().z < kFallDistance)) return;

    // RacePlaying has already shown that GameAttribute exists. With speedMove 20, race speed 30
    // and a 0.02 s frame, the step is 1 unit down.
    glm::vec3 step = kDown * (speedMove + GameAttribute::Instance()->speed) * engine::Time::deltaTime();
    const bool dusty = at.y <= kDustHeight;
    for (engine::ParticleSystem* dust : particles) {
        if (dusty) {
            engine::Transform* place = dust->transform();
            const glm::vec3 p = place->position();
            // The dust is put back on the road each frame, since parts below the bag in the
            // hierarchy move down with it.
            place->SetPosition({p.x, 0.0f, p.z});
        }
        // Dust sitting on the bag's own object is left alone, because switching that object off
        // would switch off the bag.
        if (dust->gameObject() != gameObject()) dust->gameObject()->SetActive(dusty);
    }
    if (dusty) PlaySound("CoinsFalling");
    if (itemType == TypeItem::Vertical_Coins && at.y <= kLandingHeight) {
        // Slows the landing by blending toward a step of 0.1: at height 5 the step is unchanged,
        // and at 2.5 a step of 1 becomes 0.55.
        step = glm::mix(step, kDown / 10.0f, (kLandingHeight - at.y) / kLandingHeight);
        if (!verticalCrashSound) {
            PlaySound("CoinsFallingCrash");
            verticalCrashSound = true;
        }
    }
    bag->Translate(step);
}

void VerticalCoins::ItemGet(Controller* controller) {
    // The exact type test leaves the bag in place for cars of a derived class.
    if (!controller || typeid(*controller) != typeid(Controller)) return;
    const GameController* run = GameController::Instance();
    // Used for the on-screen text only; AddCoins gets the plain itemValue. A value of 50 with
    // multiplier 2 and coinsx2 on shows 200.
    const int credited = itemValue * run->coinMultiplyValue * (run->coinsx2 ? 2 : 1);
    if (GUIController* gui = GUIController::Instance()) gui->TextAdd("COINS\n+" + std::to_string(credited), true);
    const glm::vec3 at = transform()->position();
    if (controller->particles) controller->particles->EnableCoinBag(at);
    StopSound("CoinsFalling");
    PlaySound("GetCoinBag");
    GameAttribute::Instance()->AddCoins(static_cast<float>(itemValue));
    if (controller->particles) controller->particles->EnableCoin(at);
    HideObj();
}

BV_REFLECT(VerticalCoins, ObstacleType, BV_FIELD(VerticalCoins, itemValue),
           BV_FIELD(VerticalCoins, minimumDistanceFromPlayer))
