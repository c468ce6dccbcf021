/*
 * Handles a coin from placement to payment, whether a car drives over it or a pull brings it in.
 * Contact goes through ItemGet and a pull through UseAbsorb; both pay the player through HitCoin,
 * where credited_ stops a second payment. Enable clears that flag for the next placement. The look
 * follows events subscribed to in Start and released in OnDestroy.
 */
#include "game/track_contents/Coin.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/track_contents/CoinLook.h"
#include "game/track_contents/CoinSoundManager.h"

namespace {

// A police car this close to the player makes a coin it drives over vanish.
constexpr float kPoliceHideDistance = 50.0f;
// A coin whose box bottom is this high hangs in the air over a ramp jump.
constexpr float kAirborneMinY = 0.5f;

bool Inside(Controller& car, const glm::vec3& p) { return car.InsideBounds(p.x, p.y, p.z); }

}  // namespace

void Coin::Start() {
    CollectableType::Start();
    SetItemType();
    // The events report only later changes, so the look for a multiplier already running must be
    // set here.
    CoinLook::MultiplierRunning() ? ChangeIconModelToMultiplier() : ChangeIconModelToStandard();
    CoinLook::Subscribe(this);
    subscribed_ = true;
}

void Coin::OnDestroy() {
    // A coin destroyed before its Start has nothing to remove.
    if (subscribed_) CoinLook::Unsubscribe(this);
}

void Coin::OnDisable() {
    // Switching off ends a pull: without this the coin would stay marked as pulled.
    useAbsorb = false;
}

void Coin::SetItemType() { itemType = TypeItem::Coin; }

void Coin::Enable() {
    credited_ = false;
    CollectableType::Enable();
}

void Coin::ChangeIconModelToMultiplier() { CoinLook::Show(standardCoin, multiplierCoin, true); }

void Coin::ChangeIconModelToStandard() { CoinLook::Show(standardCoin, multiplierCoin, false); }

void Coin::ItemGet(Controller* controller) {
    if (IsPlayerCar(controller)) {
        // The sound is chosen before HitCoin, which sets credited_ and would otherwise silence it.
        // A repeated contact makes no sound but still hides the coin.
        if (!credited_) {
            CoinSoundManager* sounds = CoinSoundManager::Instance();
            // Both conditions are needed: a car on a ramp can still touch a coin whose box bottom
            // is at or below 0.5, and that one gets the ground sound.
            const bool inAir = (controller->rampIn || controller->rampOut) && GetBoxMin().y > kAirborneMinY;
            if (sounds && inAir)
                sounds->playGetCoinWithPitch(sounds->getIncrementedCoinsPitch());
            else if (sounds)
                sounds->PlayGetCoin();
        }
        HitCoin(controller);
        return;
    }
    // Any other car earns nothing; it only hides the coin, and only when it is less than 50 from
    // the player.
    const Controller* player = GameController::Instance()->GetPlayerController();
    if (player && glm::distance(player->transform()->position(), controller->transform()->position()) <
                      kPoliceHideDistance)
        HideObj();
}

void Coin::HitCoin(Controller* controller) {
    if (!credited_) {
        credited_ = true;
        GameAttribute::Instance()->AddCoins(static_cast<float>(value));
        if (controller->particles) controller->particles->EnableCoin(transform()->position());
    }
    // Outside the test, so a second arrival still removes a coin that has already been paid for.
    HideObj();
}

bool Coin::AbsorbForPlayer(Controller* controller) { return Inside(*controller, transform()->position()); }

// Wider than the player's test, which takes the coin's position alone: here the box centre or
// either extreme corner inside the car's bounds is enough.
bool Coin::AbsorbForEnemy(Controller* controller) {
    return Inside(*controller, transform()->position()) || Inside(*controller, GetBoxCenter()) ||
           Inside(*controller, GetBoxMax()) || Inside(*controller, GetBoxMin());
}

void Coin::ResetAbsorb() {
    Disable();
    transform()->SetPosition(PatternSystem::posStart);
    transform()->SetParent(nullptr);
    useAbsorb = false;
}

// Runs over many frames and reads the car after each wait, so the car must outlive the pull. The
// pull speeds up from rest: at a steady race speed of 20 it gains 1 per frame until it reaches 40.
engine::Task Coin::UseAbsorb(Controller* car) {
    bool isLoop = true;
    useAbsorb = true;
    float speed = 0.0f;
    const float maxSpeed = 2.0f * GameAttribute::Instance()->speed;
    while (isLoop) {
        // This is the fraction of the remaining gap closed in one frame: speed 30 over 1/60 s
        // gives 0.5, or halfway. Without the upper clamp, a long frame would throw the coin past
        // the car.
        const float step = std::clamp(speed * engine::Time::smoothDeltaTime(), 0.0f, 1.0f);
        transform()->SetPosition(glm::mix(transform()->position(), car->transform()->position(), step));
        if (speed < maxSpeed) speed += GameAttribute::Instance()->speed / 20.0f;
        if (IsPlayerCar(car) && AbsorbForPlayer(car)) {
            isLoop = false;
            CoinSoundManager* sounds = CoinSoundManager::Instance();
            // A contact through ItemGet may have paid and sounded during the flight, so the sound
            // is skipped then.
            if (sounds && !credited_) sounds->PlayGetCoin();
            HitCoin(car);
        } else if (typeid(*car) == typeid(ControllerEnemyRandom) && AbsorbForEnemy(car)) {
            isLoop = false;
        }
        // Also runs after arrival, so the coin is parked by ResetAbsorb one frame later.
        co_await engine::NextFrame{};
    }
    ResetAbsorb();
    co_await engine::NextFrame{};
}

void Coin::CheckLoaded(engine::LoadContext& ctx) const { CoinLook::CheckLooks(standardCoin, multiplierCoin, ctx); }

BV_REFLECT(Coin, CollectableType, BV_FIELD(Coin, value), BV_FIELD(Coin, standardCoin),
           BV_FIELD(Coin, multiplierCoin))
