#include "game/opponents/ControllerEnemyRandom.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"

void ControllerEnemyRandom::EnableAt(const glm::vec3& position) {
    speedAdd = GameController::Instance()->speedAdd * 4.0f;
    transform()->SetPosition(position);
    gameObject()->SetActive(true);
}

bool ControllerEnemyRandom::isAvailable() const { return !running && !PhysicsEnabled(); }

Controller::Position ControllerEnemyRandom::ChooseLane() const {
    const GameController* run = GameController::Instance();
    if (run->IsDoingTutorial()) return Position::Right;
    switch (engine::Random::Range(0, 3)) {
        case 0: return Position::Right;
        case 1: return Position::Left;
        default: return Position::Middle;
    }
}

bool ControllerEnemyRandom::Run() {
    if (!isAvailable()) return false;
    const float playerZ = GameController::Instance()->GetPlayerController()->transform()->position().z;
    positionStand = ChooseLane();
    engine::Transform* t = transform();
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetPosition({GetCurrentLaneX(), 0.1f, playerZ + kLaunchAhead});
    UpdateAnimationSpeed(1.0f);
    zPlayer = playerZ;
    zReach = playerZ + static_cast<float>(engine::Random::Range(0, 2));
    reachingPlayer = true;
    TurnHeadLightsOn();
    TurnPoliceLightsOn();
    running = true;
    StartCoroutine(WaitStart());
    return true;
}

void ControllerEnemyRandom::Stop(const glm::vec3&) {
    TurnHeadLightsOff();
    TurnPoliceLightsOff();
    running = false;
    UpdateAnimationSpeed(0.0f);
    updateAction = false;
}

void ControllerEnemyRandom::Disable() {
    Stop(glm::vec3(0.0f));
    DisablePhysics();
    gameObject()->SetActive(false);
}

void ControllerEnemyRandom::GiveCoin() {}

void ControllerEnemyRandom::GetItem(Item* it) {
    if (running) it->ItemGet(this);
}

void ControllerEnemyRandom::EnemyHit(engine::Transform* other) {
    if (Controller* car = other->gameObject()->GetComponent<Controller>()) Stop(car->GetBoxMax());
}

void ControllerEnemyRandom::EnableUpdateAction() {
    updateAction = true;
    SetCarHeight(0.1f);
}

void ControllerEnemyRandom::UpdateAction() {
    // The player's life is not tested: the cars drive on after the player's death.
    if (!running || !GameController::Instance()->PlayerIsOnGameplay()) return;
    UpdateHeadLights();
    MoveForward();
}

void ControllerEnemyRandom::UpdateSpeed() {
    const GameAttribute* race = GameAttribute::Instance();
    const float runSpeed = race->GetSpeedWithoutEffects();
    if (reachingPlayer)
        CloseIn(runSpeed, GameController::Instance()->GetPlayerController()->transform()->position().z);
    else
        KeepPace(runSpeed);
}

void ControllerEnemyRandom::CloseIn(float runSpeed, float playerZ) {
    zReach += playerZ - zPlayer;
    zPlayer = playerZ;
    if (transform()->position().z > zReach) {
        const float slowest = GameController::Instance()->IsDoingTutorial() ? runSpeed / 3.0f : runSpeed * 0.5f;
        speedMove = std::max(speedMove - speedAdd, slowest);
        return;
    }
    reachingPlayer = false;
    reachedPlayerTime = GameController::Instance()->raceTime;
}

void ControllerEnemyRandom::KeepPace(float runSpeed) {
    const GameController* run = GameController::Instance();
    const float target = std::min(GameAttribute::Instance()->speed, runSpeed);
    const bool fallsBack = run->raceTime < run->enemyStayTime && !run->IsDoingTutorial() &&
                           run->raceTime - reachedPlayerTime > run->enemyStayDuration;
    if (fallsBack)
        speedMove -= 0.1f * speedAdd;
    else if (target > speedMove + speedAdd)
        speedMove += 2.0f * speedAdd;
    else
        speedMove = target;
}

void ControllerEnemyRandom::UpdateHeadLights() { UpdateHeadLightsByNight(); }

BV_REFLECT(ControllerEnemyRandom, Controller, BV_FIELD(ControllerEnemyRandom, isEnemyRandomXL))
