/*
 * Drives the chasing police car through states held in flags. Enable and ReStart leave it waiting,
 * Run places it and starts the approach, UpdateSpeed eases it to the run speed, and Stop lets it
 * drop back until EndStop. Player inputs are queued with the z where they were given and replayed
 * when the car gets there, so the two lists must change together. When life runs out, UpdateAction
 * hands the car to the Dead task and switches itself off.
 */
#include "game/opponents/ControllerEnemyFollow.h"

#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/PoliceSkid.h"
#include "game/player/AnimatorController.h"
#include "game/player/CameraFollow.h"

namespace {

constexpr float kSkidTurn = 40.0f;

}  // namespace

ControllerEnemyFollow::ControllerEnemyFollow() {
    // Registers the task under the name by which UpdateAction starts it.
    RegisterTask("Dead", [this] { return Dead(); });
}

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
    // Set before the wait below, so a second call made meanwhile ends at once.
    running = true;
    if (!firstRun) co_await engine::WaitForSeconds{3.0f * engine::Time::deltaTime()};
    const Controller* racer = GameController::Instance()->GetPlayerController();
    const float h = StartHeight(*racer);
    positionStand = racer->GetPositionStand();
    DisablePhysics();
    RampReset();
    engine::Transform* t = transform();
    // On a first run the car keeps the position it already has. Later runs put it in its lane at a
    // z derived from the player's, since it may have been left far back.
    if (!firstRun) {
        const float behind = CameraFollow::Instance() ? CameraFollow::Instance()->TargetDistance() : 0.0f;
        t->SetPosition({GetCurrentLaneX(), h, racer->transform()->position().z + behind});
    }
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    UpdateAnimationSpeed(1.0f);
    TurnPoliceLightsOn();
    slowingDown = false;
    deltaTime = 0.0f;
    speedMove = GameAttribute::Instance()->speed + speedInc;
    obstacleHit = nullptr;
    enemyHit.clear();
    angleSkid = 0.0f;
    firstRun = false;
    reachingPlayer = true;
}

float ControllerEnemyFollow::StartHeight(const Controller& racer) {
    // Height of the car's origin above the ground when the bottom of its box touches it: a box 2
    // high with its centre at 0.75 gives 0.25. If the player reports nullFloat, there is no ground
    // height to add.
    const float onGround = GetBoxSize().y * 0.5f - GetBoxCenter().y;
    const float ground = racer.GetGroundHeight();
    return ground == racer.nullFloat ? onGround : ground + onGround;
}

void ControllerEnemyFollow::ReStart() {
    running = stoping = reachingPlayer = false;
    StartCoroutine(WaitStart());
}

void ControllerEnemyFollow::Stop() {
    // Only marks the stop. UpdateSpeed tests reachingPlayer first, so a car still closing in
    // finishes its approach before it drops back.
    if (running) stoping = true;
}

void ControllerEnemyFollow::EndStop() {
    UpdateAnimationSpeed(0.0f);
    if (GameAttribute* race = GameAttribute::Instance()) race->RestoreSideHit();
    // Inputs left from this run would otherwise be replayed in the next one.
    ResetInputs();
    running = stoping = false;
}

void ControllerEnemyFollow::Disable() {
    EndStop();
    DisablePhysics();
    gameObject()->SetActive(false);
    firstRun = true;
    // A pending start or skid must not carry on with a car that is switched off.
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
    // Takes back the newest input, at the opposite end from the one IAInput reads.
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

void ControllerEnemyFollow::Update() {
    const GameController* run = GameController::Instance();
    if (run && run->PlayerIsRunning() && running) UpdateGroundInfo();
    if (updateAction) UpdateAction();
}

void ControllerEnemyFollow::UpdateAction() {
    if (GameAttribute::Instance()->life <= 0.0f) {
        StartCoroutine("Dead");
        // Without this, the task would be started anew each frame; EnableUpdateAction sets the
        // flag again.
        updateAction = false;
        return;
    }
    if (!running || !GameController::Instance()->PlayerIsOnGameplay()) return;
    UpdateHeadLights();
    IAInput();
    CheckLane();
    UpdateRamp();
    UpdateObstacleFall();
    MoveForward();
}

engine::Task ControllerEnemyFollow::Dead() {
    EndStop();
    for (;;) {
        if (angleSkid == 0.0f) angleSkid = PoliceSkid::ChooseAngle(positionStand, 5, 9);
        // Turns a little each frame until TurnTowards reports that there is nothing left to turn;
        // the throw follows in that same frame.
        if (!PoliceSkid::TurnTowards(*transform(), angleSkid, engine::Time::deltaTime() * kSkidTurn)) break;
        co_await engine::NextFrame{};
    }
    hitDir = glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 torque = GetTorqueMagSkid();
    SetTorqueMag(torque.x, torque.y, torque.z);
    EnablePhysics();
    if (animatorController) animatorController->CharacterDead();
}

void ControllerEnemyFollow::IAInput() {
    directInput = DirectionInput::Null;
    // Replays at most one input per step. One given at z 120 waits while the car is at 119, which
    // makes the car change lanes where the player did.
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
        // With a run speed of 20 and speedInc 2, the car approaches at 22 until the gap is closed.
        // It then loses 15 per second and, on reaching 21 after about 0.07 seconds, settles at 20.
        // slowingDown keeps the easing going even if the gap widens again.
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
        // The stop is over when the speed is used up or the car is more than one unit behind the
        // camera, whichever comes first.
        if (speedMove <= 0.0f || (camera && z < camera->transform()->position().z - 1.0f)) EndStop();
    } else {
        speedMove = runSpeed;
    }
}

void ControllerEnemyFollow::UpdateHeadLights() { UpdateHeadLightsByNight(); }

BV_REFLECT(ControllerEnemyFollow, Controller, BV_FIELD(ControllerEnemyFollow, speedInc))
