/*
 * Sorts the car's trigger contacts by tag and then by layer, and turns them into pick-ups, ramp
 * rides, police hits and tunnel state. Entering handles a contact once, staying repeats police
 * hits for the player's car and refreshes the tunnel state, and leaving can tip the car off an
 * obstacle. Both car paths meet in HitCar, which records the name and time that the debounce reads
 * before it passes the hit on. A police hit then runs the car's own Item through GetItem, and
 * score and coins follow only if life is left.
 */
#include "game/player/Controller.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/core/track/TunnelVolume.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/AnimatorController.h"
#include "game/track_contents/ObstacleFall.h"
#include "game/ui/GUIController.h"

namespace {

// Two contacts with the same car closer than this are one hit.
constexpr float kSameCarDebounce = 0.1f;
constexpr int kTutorialZoneLayer = 31;

bool IsCar(const engine::GameObject& object) { return object.CompareTag("Player") || object.CompareTag("Enemy"); }

void ReportTutorialZone(const engine::GameObject& zone) {
    GameController* run = GameController::Instance();
    if (zone.name == "1")
        run->PassFirstStep();
    else if (zone.name == "2")
        run->PassSecondStep();
}

}  // namespace

// The tag picks one branch, but the two layer checks at the end run whichever branch was taken, so
// a tagged object on one of those layers gets both treatments.
void Controller::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* c = other->gameObject();
    if (c->CompareTag("Item")) {
        // Remembered before the Item lookup. CheckSideCollision later reads it to recognise a
        // tunnel wall and DisablePhysics reads it to reach the ObstacleType, so both look up the
        // component again and accept a null.
        obstacleHit = c->transform();
        if (Item* item = c->GetComponent<Item>())
            GetItem(item);
        else
            engine::Log::Warn("'{}' touched '{}', tagged Item but carrying no Item: the contact is ignored", gameObject()->name,
                              c->name);
    } else if (c->CompareTag("Ramp")) {
        Ramp* r = c->GetComponent<Ramp>();
        if (!r)
            engine::Log::Warn("'{}' touched '{}', tagged Ramp but carrying no Ramp: the contact is ignored", gameObject()->name,
                              c->name);
        else if (!changeLane1Half && !changeLaneDetected && !PhysicsEnabled())
            TouchRamp(*r);
    } else if (IsCar(*c)) {
        const float now = engine::Time::time();
        // After a hit at 5.00 s, the same name at 5.06 s is dropped and at 5.12 s counts again. A
        // car with another name counts at once.
        if (now - enemyHitTime > kSameCarDebounce || c->name != enemyHit) HitCar(*c, now);
    }
    if (c->layer == kTutorialZoneLayer) ReportTutorialZone(*c);
    if (c->layer == TunnelVolume::kInsideLayer && !TunnelVolume::PieceItem(*c))
        engine::Log::Warn("'{}' entered the tunnel volume '{}', whose piece carries no Item: the volume is ignored",
                          gameObject()->name, c->name);
}

void Controller::OnTriggerStay(engine::Collider* other) {
    engine::GameObject* c = other->gameObject();
    // A police car in contact goes through HitCar at each stay callback while it is running. That
    // also keeps enemyHitTime current for the debounce of the next enter.
    if (IsPlayerCar())
        if (const auto* police = c->GetComponent<ControllerEnemyRandom>(); police && police->IsRunning())
            HitCar(*c, engine::Time::time());
    if (c->layer == TunnelVolume::kInsideLayer) {
        const Item* piece = TunnelVolume::PieceItem(*c);
        if (!piece) return;
        // Flag and type are stored before the event is raised, so listeners can read the new
        // tunnel. The event repeats at each stay callback, so listeners must tolerate repeats.
        isTunnel = true;
        tunnelType = piece->itemType;
        OnEnterTunnel.Raise();
    } else if (c->layer == TunnelVolume::kLeavingLayer) {
        isTunnel = false;
    }
}

// Driving off an obstacle's top, past its fall marker, tips the car off it.
void Controller::OnTriggerExit(engine::Collider* other) {
    // The leading :: names the component type, since inside this class the plain name means the
    // method called below. A car already under physics is skipped.
    if (auto* marker = other->gameObject()->GetComponent<::ObstacleFall>(); marker && !PhysicsEnabled())
        ObstacleFall(marker);
}

void Controller::HitCar(engine::GameObject& car, float now) {
    enemyHit = car.name;
    enemyHitTime = now;
    EnemyHit(car.transform());
}

void Controller::GetItem(Item* it) {
    // An item still being drawn in has its coroutines stopped first, so none of them keeps running
    // once ItemGet has taken over.
    if (it->useAbsorb) {
        it->useAbsorb = false;
        it->StopAllCoroutines();
    }
    it->ItemGet(this);
}

void Controller::EnemyHit(engine::Transform* other) {
    ControllerEnemyRandom* police = other->gameObject()->GetComponent<ControllerEnemyRandom>();
    if (!police) return;
    if (animatorController) animatorController->CharacterHit();
    // The police car's own obstacle part decides what the touch does to each car.
    if (Item* part = other->gameObject()->GetComponent<Item>()) GetItem(part);
    // Read after GetItem, so a touch that leaves no life pays neither score nor coins.
    if (GameAttribute::Instance()->life <= 0.0f) return;
    const GameController* run = GameController::Instance();
    if (police->isEnemyRandomXL)
        AddEnemyScoreAndCoins(run->scoreAddEnemyXL, run->coinsAddEnemyXL, police);
    else
        AddEnemyScoreAndCoins(run->scoreAddEnemy, run->coinsAddEnemy, police);
}

void Controller::AddEnemyScoreAndCoins(float scoreAdd, int coinsAdd, ControllerEnemyRandom* enemy) {
    GameAttribute* race = GameAttribute::Instance();
    race->ScoreAdd(scoreAdd, "ENEMY\n+");
    Missions* missions = Missions::Instance();
    if (missions) missions->OnPoliceHit();
    GameController* run = GameController::Instance();
    run->TutorialStepDone("enemy", "SlideHit");
    // With coinsAdd 10, a multiplier of 2 and coinsx2 on, this gives 40. The same total is shown,
    // added to the race and reported to the missions.
    const int coins = coinsAdd * run->coinMultiplyValue * (run->coinsx2 ? 2 : 1);
    if (GUIController* gui = GUIController::Instance()) gui->TextAdd("COINS\n+" + std::to_string(coins), true);
    race->coin += coins;
    if (missions) missions->AddCoins(static_cast<float>(coins));
    if (enemy && !IsSprintActive()) enemy->GiveCoin();
}
