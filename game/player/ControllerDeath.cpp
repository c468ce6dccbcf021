/*
 * Runs the car's death from the crash to the save-me offer and the end of the race, and switches
 * the car between scripted movement and rigid-body physics. Dead leads: it clears the power-ups,
 * starts MoveBack beside itself, throws the car if no death clip exists, then waits frame by frame
 * on deadlines. The body's isKinematic flag is the single record of which mode the car is in, and
 * EnablePhysics and DisablePhysics do nothing when already in the wanted mode. Reset returns the
 * car to the track for another run.
 */
#include "game/player/Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/player/AnimatorController.h"
#include "game/track_contents/ObstacleType.h"
#include "game/ui/GUIController.h"

namespace {

constexpr float kOfferDelay = 2.0f;      // from the death to the save-me offer
constexpr float kOfferGrace = 0.1f;      // after the offer's deadline, before the race ends
constexpr float kPullBack = 0.5f;        // along z while dying
constexpr float kPullBackDone = 0.05f;
constexpr float kDeadShadowLift = 0.05f;
constexpr float kBlinkPhase = 0.1f;
constexpr float kBlinkLength = 1.3f;
constexpr float kThrowUp = 1.0f;
constexpr float kThrowUpOutOfObstacle = 3.0f;

// Whether game time has reached a deadline computed from float seconds.
bool Reached(double deadline) { return engine::Time::timeAsDouble() >= deadline - engine::Time::kEpsilon; }

// The car's yaw in 0..360 degrees.
float Yaw(const engine::Transform& t) {
    const float yaw = std::fmod(t.eulerAngles().y, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

}  // namespace

engine::Task Controller::Dead() {
    OnPlayerDead.Raise();
    TurnHeadLightsOff();
    // Runs as its own coroutine, so the pull-back goes on while this one waits for the offer.
    StartCoroutine(MoveBack());
    StopItems();
    RampReset();
    UpdateAnimationSpeed(0.0f);
    // A death clip of the animator driver keeps the car in place; without one it is thrown.
    if (animatorController) animatorController->CharacterDead();
    // Asked after CharacterDead. A car without an animator counts as having no death clip and is
    // thrown.
    if (!animatorController || !animatorController->HasDeadAnimation()) EnablePhysics();
    GUIController* gui = GUIController::Instance();
    gui->DisablePauseBtt();
    const double offerAt = engine::Time::timeAsDouble() + kOfferDelay;
    while (!Reached(offerAt)) {
        UpdateDeadShadow();
        co_await engine::NextFrame{};
    }
    GameController* run = GameController::Instance();
    // The tutorial saves the player without an offer, so this coroutine ends before the race can
    // be closed.
    if (run->IsDoingTutorial()) {
        run->SaveMe();
        co_return;
    }
    gui->SaveMeOn(run->saveMeTime);
    run->SetWaitTimeSaveMe();
    // The deadline is read again each frame, so moving it moves the end of the race. With a
    // deadline of 12.0 the loop ends at 12.1, and in the last tenth SaveMeUpdate receives zero or
    // slightly negative time left.
    while (!Reached(run->GetWaitTimeSaveMe() + kOfferGrace)) {
        gui->SaveMeUpdate(run->GetWaitTimeSaveMe() - engine::Time::time());
        UpdateDeadShadow();
        co_await engine::NextFrame{};
    }
    gui->SaveMeOff();
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->SetEnabled(false);
    // The body is made kinematic and brought to rest before the game is reset.
    DisablePhysics();
    run->ResetGame();
}

engine::Task Controller::MoveBack() {
    const float z0 = transform()->position().z - kPullBack;
    for (;;) {
        glm::vec3 p = transform()->position();
        // Covers a share of the remaining gap each frame, about 3% at 60 frames a second. The cap
        // at 1 keeps a long frame from overshooting. Starting at z 10 the target is 9.5, and the
        // coroutine ends below 9.55, as the approach itself would only creep closer.
        p.z += (z0 - p.z) * std::min(1.0f, 2.0f * engine::Time::deltaTime());
        transform()->SetPosition(p);
        if (p.z - z0 < kPullBackDone) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Task Controller::Flashing() {
    // Times in double: phases of 0.1 s must not drift with a race's growing clock.
    bool flashOn = true;
    double phaseTime = engine::Time::timeAsDouble();
    const double start = phaseTime;
    while (engine::Time::timeAsDouble() - start < kBlinkLength) {
        // The phase is timed from the frame that flipped it, so each one lasts slightly over 0.1
        // s, rounded up to a whole frame.
        if (engine::Time::timeAsDouble() - phaseTime > kBlinkPhase + engine::Time::kEpsilon) {
            flashOn = !flashOn;
            phaseTime = engine::Time::timeAsDouble();
        }
        SetRenderersEnabled(flashOn);
        co_await engine::NextFrame{};
    }
    // The loop can end in a dark phase, so the car is made visible again here.
    SetRenderersEnabled(true);
}

void Controller::SetRenderersEnabled(bool on) {
    for (engine::MeshRenderer* r : renderers)
        if (r) r->SetEnabled(on);
}

void Controller::OnDisable() {
    // A blink cut short (the car switched off mid-phase) must not leave the car invisible.
    SetRenderersEnabled(true);
}

void Controller::UpdateDeadShadow() {
    if (!model || !shadow) return;
    // The dot product is zero or less once the model leans 90 degrees or more. The shadow then
    // stays off until other code, such as SetCharacterToGround, turns it on.
    if (glm::dot(model->up(), glm::vec3(0.0f, 1.0f, 0.0f)) <= 0.0f) {
        shadow->gameObject()->SetActive(false);  // on its side or roof
        return;
    }
    const glm::vec3 at = shadow->position();
    shadow->SetPosition({at.x, groundHeight + kDeadShadowLift, at.z});
    shadow->SetEulerAngles({0.0f, model->eulerAngles().y, 0.0f});
}

void Controller::EnablePhysics() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    // A body already in motion is left alone, so a second call during the same crash adds no
    // second impulse.
    if (!body || PhysicsEnabled()) return;
    // As a trigger the box only reports overlaps. It must be solid for the thrown car to land on
    // the road and strike things.
    if (engine::BoxCollider* solid = GetBoxCollider()) solid->isTrigger = false;
    body->useGravity = true;
    body->isKinematic = false;
    float up = kThrowUp;
    if (Item* stuckIn = ObstacleInsideBounds()) {
        glm::vec3 p = transform()->position();
        p.y = stuckIn->GetBoxMax().y + GetBoxCenter().y + 0.5f * GetBoxSize().y;
        transform()->SetPosition(p);
        up = kThrowUpOutOfObstacle;
    }
    // The throw goes against hitDir in x and z. With hitDir (0, 0, 1) and up 1 the impulse is (0,
    // 1, -1) times forceMag, and a car stuck in an obstacle gets 3 for the upward part.
    body->AddForce(glm::vec3(-hitDir.x, up, -hitDir.z) * forceMag, engine::ForceMode::Impulse);
    // Yaw folds angles into 0..360, so a car turned 30 degrees to the left reads 330 and rolls the
    // negative way, as does one with a negative hitDir.x.
    const float sign = (hitDir.x < 0.0f || Yaw(*transform()) > 180.0f) ? -1.0f : 1.0f;
    body->AddTorque({torqueMag.x, torqueMag.y, sign * torqueMag.z}, engine::ForceMode::Impulse);
}

void Controller::DisablePhysics() {
    if (!PhysicsEnabled()) return;
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (engine::BoxCollider* trigger = GetBoxCollider()) trigger->isTrigger = true;
    body->useGravity = false;
    body->isKinematic = true;
    // A kinematic body keeps the velocities of its last throw: the next crash must start from rest.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    if (obstacleHit)
        if (auto* obstacle = obstacleHit->gameObject()->GetComponent<ObstacleType>()) obstacle->EnableRampGround();
    // Back to the defaults, so a force set for one crash does not carry over to the next.
    forceMag = forceMagDefault;
    torqueMag = torqueMagDefault;
}

bool Controller::PhysicsEnabled() const {
    const auto* body = GetComponent<engine::Rigidbody>();
    return body && !body->isKinematic;
}

void Controller::StopItems() {
    sprintTime = magnetTime = scoreMultiplyTime = coinMultiplyTime = billMultiplyTime = shieldTime = boosterTime = 0.0f;
    isShield = false;
}

void Controller::Reset() {
    const GameController* run = GameController::Instance();
    transform()->SetPosition({run->posStartSaveMe.x, 0.1f, run->posStartSaveMe.z});
    isJump = isDoubleJump = isMultiply = isShield = obstacleFall = isTunnel = false;
    positionStand = Position::Middle;
    animationSpeed = 1.0f;
    forceMag = forceMagDefault;
    torqueMag = torqueMagDefault;
    if (magnet) magnet->SetActive(false);
    ResetShields();
    EndFullMultiply();
    ResetCoinMultiply();
    ResetBillMultiply();
    RampReset();
    ResetShadow();
    // Ends a MoveBack still pulling the car away from its new position. A Flashing meant to follow
    // the reset must be started after this call.
    StopAllCoroutines();
    TurnHeadLightsOn();
}
