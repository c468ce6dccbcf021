#include "game/opponents/ControllerEnemyFollow.h"

#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/CameraFollow.h"

void ControllerEnemyFollow::Start() {
    // Whatever ends or restarts a race takes the car out of crash physics; never undone.
    GameController* run = GameController::Instance();
    run->OnPlayerUsedSaveMe.Add(this, &ControllerEnemyFollow::OnRaceEvent);
    run->OnGameFinished.Add(this, &ControllerEnemyFollow::OnRaceEvent);
    run->OnPlay.Add(this, &ControllerEnemyFollow::OnRaceEvent);
}

void ControllerEnemyFollow::OnRaceEvent() { DisablePhysics(); }

void ControllerEnemyFollow::Enable() {
    SetEnabled(true);
    firstRun = true;
    speedAdd = GameController::Instance()->speedAdd * 2.0f;
    gameObject()->SetActive(true);
    running = stoping = reachingPlayer = false;
    StartCoroutine(WaitStart());
}

engine::Task ControllerEnemyFollow::Run() {
    if (running) co_return;
    running = true;
    if (!firstRun) co_await engine::WaitForSeconds{3.0f * engine::Time::deltaTime()};
    const Controller* racer = GameController::Instance()->GetPlayerController();
    positionStand = racer->GetPositionStand();
    DisablePhysics();
    engine::Transform* t = transform();
    if (!firstRun) {
        const float behind = CameraFollow::Instance() ? CameraFollow::Instance()->TargetDistance() : 0.0f;
        t->SetPosition({GetCurrentLaneX(), 0.1f, racer->transform()->position().z + behind});
    }
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    UpdateAnimationSpeed(1.0f);
    TurnPoliceLightsOn();
    slowingDown = false;
    deltaTime = 0.0f;
    speedMove = GameAttribute::Instance()->speed + speedInc;
    firstRun = false;
    reachingPlayer = true;
}

void ControllerEnemyFollow::Stop() {
    if (running) stoping = true;
}

void ControllerEnemyFollow::EndStop() {
    UpdateAnimationSpeed(0.0f);
    if (GameAttribute* race = GameAttribute::Instance()) race->RestoreSideHit();
    ResetInputs();
    running = stoping = false;
}

void ControllerEnemyFollow::Disable() {
    EndStop();
    DisablePhysics();
    gameObject()->SetActive(false);
    firstRun = true;
    StopAllCoroutines();
    SetEnabled(false);
}

void ControllerEnemyFollow::PushInput(DirectionInput direction) {
    if (direction == DirectionInput::Null || !running) return;
    input.push_back(direction);
    inputPos.push_back(GameController::Instance()->GetPlayerController()->transform()->position().z);
}

void ControllerEnemyFollow::PopInput() {
    if (input.empty()) return;
    input.pop_back();
    inputPos.pop_back();
}

void ControllerEnemyFollow::ResetInputs() {
    input.clear();
    inputPos.clear();
}

void ControllerEnemyFollow::GetItem(Item* it) { it->ItemGet(this); }

void ControllerEnemyFollow::EnemyHit(engine::Transform*) {}

void ControllerEnemyFollow::EnableUpdateAction() { updateAction = true; }

void ControllerEnemyFollow::UpdateAction() {
    // While the player is dead the car stands; its skid and crash come with the police subsystem.
    if (!running || !GameController::Instance()->PlayerIsRunning()) return;
    UpdateHeadLights();
    IAInput();
    MoveForward();
}

void ControllerEnemyFollow::IAInput() {
    directInput = DirectionInput::Null;
    if (input.empty() || transform()->position().z < inputPos.front()) return;
    directInput = input.front();
    input.erase(input.begin());
    inputPos.erase(inputPos.begin());
}

void ControllerEnemyFollow::UpdateSpeed() {
    const GameController* run = GameController::Instance();
    const float runSpeed = GameAttribute::Instance()->speed;
    const float z = transform()->position().z;
    if (reachingPlayer) {
        const float playerZ = run->GetPlayerController()->transform()->position().z;
        if (z < playerZ - run->GetEnemyFollowDistance() && !slowingDown) {
            speedMove = runSpeed + speedInc;
            return;
        }
        slowingDown = true;
        deltaTime += engine::Time::deltaTime();
        const float easing = runSpeed + speedInc - 15.0f * deltaTime;
        if (easing > runSpeed + speedInc * 0.5f) {
            speedMove = easing;
        } else {
            reachingPlayer = false;
            speedMove = runSpeed;
            slowingDown = false;
        }
    } else if (stoping) {
        speedMove -= speedAdd;
        const CameraFollow* camera = CameraFollow::Instance();
        if (speedMove <= 0.0f || (camera && z < camera->transform()->position().z - 1.0f)) EndStop();
    } else {
        speedMove = runSpeed;
    }
}

void ControllerEnemyFollow::UpdateHeadLights() { UpdateHeadLightsByNight(); }

BV_REFLECT(ControllerEnemyFollow, Controller, BV_FIELD(ControllerEnemyFollow, speedInc))
