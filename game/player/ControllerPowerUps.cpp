#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "game/ui/PowerUpDisplayController.h"

namespace {

constexpr float kImpulseSpeed = 7.0f;
constexpr float kImpulseSeconds = 5.0f;
// Without a chase camera the views the sprint widens to and narrows back to.
constexpr float kSprintView = 120.0f;
constexpr float kNormalView = 60.0f;
constexpr float kViewGrowStep = 1.0f;
constexpr float kViewShrinkStep = 0.1f;
// The nitro look and sound stop this long before the sprint's time runs out.
constexpr float kNitroLookLead = 0.5f;
constexpr float kNitroFadeSeconds = 0.5f;

void ShowShieldHits() {
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUpShield();
}

void PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

// The countdowns and the sprint's time advance only while the race is live and unpaused.
bool RaceAdvances() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->isPlaying && !race->pause;
}

}  // namespace

// --- nitro sprint ------------------------------------------------------------------------------

void Controller::PerformImpulse() {
    const PatternSystem* road = PatternSystem::Instance();
    GameController* run = GameController::Instance();
    if (!road || !road->GetLoadingComplete()) return;
    if (!IsInTutorialNitroStep() && run->raceTapTurbo <= 0) return;
    if (Controller* player = run->GetPlayerController()) player->Sprint(kImpulseSpeed, kImpulseSeconds);
    // In the tutorial's nitro step a car without charges sprints for free.
    if (run->raceTapTurbo <= 0) return;
    run->raceTapTurbo -= 1;
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUpImpulse();
    GUIController* gui = GUIController::Instance();
    if (gui && gui->IsShowingConsumiblesBtt()) gui->HideConsumiblesBtt();
}

bool Controller::IsInTutorialNitroStep() const {
    const GameController* run = GameController::Instance();
    return run->IsDoingTutorial() && run->tutorialStep == run->GetTutorialStepInd("nitro") && run->IsSecondStepPassed();
}

void Controller::ResetImpulses() {
    GameController* run = GameController::Instance();
    ShopCharacter::Instance()->AddImpulses(run->raceTapTurbo);
    run->raceTapTurbo = 0;
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUpImpulse();
}

void Controller::Sprint(float speed, float time) {
    engine::Log::Debug("Sprint!!");
    GameController* run = GameController::Instance();
    GameAttribute* race = GameAttribute::Instance();
    // No stacking in the tutorial.
    if (IsSprintActive() && run->IsDoingTutorial()) return;
    if (run->IsDoingTutorial()) {
        run->TutorialStepDone("nitro", "DoubleTap");
        race->NormalSpeedTutorial();
    }
    UpdateAnimationSpeed(2.0f);
    // A running sprint only gets more time; a car still in the air after one ran out (its time
    // below 0) gets the speed again and the time less what it overdrew.
    if (sprintTime <= 0.0f) {
        race->speed += speed;
        if (ControllerEnemyFollow* follower = run->GetEnemyFollowController()) follower->Stop();
    }
    sprintTime += time;
    if (particles) {
        particles->EnableStartNitro();
        particles->EnableNitro();
    }
    TurnPoliceLightsOn();
    TurnHeadLightsOff();
    PlaySound("Nitro");
    PlaySound("NitroStart");
    if (!sprintDuration.expired()) StopCoroutine(sprintDuration);
    sprintDuration = StartCoroutine(CancelSprint());
}

engine::Task Controller::CancelSprint() {
    engine::Log::Debug("Cancel Sprint!!");
    const CameraFollow* chase = CameraFollow::Instance();
    const float sprintView = chase ? chase->sprintFOV : kSprintView;
    const float normalView = chase ? chase->normalFOV : kNormalView;
    bool nitroLookOn = true;
    // The sprint counts only while its time lasts, but its view and speed stay until the time is
    // spent and the car is back on the ground: in the air the time runs on below 0.
    while ((sprintTime > 0.0f || !IsGrounded()) && CameraFollow::Instance()) {
        if (RaceAdvances()) sprintTime -= engine::Time::deltaTime();
        if (engine::Camera* view = engine::Camera::main(); view && view->fieldOfView() < sprintView)
            view->SetFieldOfView(view->fieldOfView() + kViewGrowStep);
        if (sprintTime < kNitroLookLead && nitroLookOn) {
            nitroLookOn = false;
            StopNitroLook();
        }
        co_await engine::NextFrame{};
    }
    if (!CameraFollow::Instance()) {
        // Without a chase camera the sprint is over at once: its unspent time must not pass
        // for a new sprint below, which would leave the car fast and sprinting for good.
        sprintTime = std::min(sprintTime, 0.0f);
        if (nitroLookOn) StopNitroLook();
    }
    UpdateAnimationSpeed(1.0f);
    // The view steps need a camera to step; without one only the speed comes back.
    for (engine::Camera* view = engine::Camera::main(); view && view->fieldOfView() > normalView;
         view = engine::Camera::main()) {
        view->SetFieldOfView(view->fieldOfView() - kViewShrinkStep);
        SlowDown();
        if (sprintTime > 0.0f) co_return;  // a new sprint has begun
        co_await engine::NextFrame{};
    }
    while (AboveNormalSpeed()) {
        SlowDown();
        if (sprintTime > 0.0f) co_return;
        co_await engine::NextFrame{};
    }
    sprintTime = 0.0f;
}

void Controller::StopNitroLook() {
    if (particles) particles->DisableNitro();
    if (SoundManager* sound = SoundManager::Instance()) sound->FadeOut("Nitro", kNitroFadeSeconds);
    TurnPoliceLightsOff();
    TurnHeadLightsOn();
}

bool Controller::AboveNormalSpeed() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->speed > race->GetSpeedWithoutEffects();
}

void Controller::SlowDown() {
    if (!AboveNormalSpeed()) return;
    GameAttribute* race = GameAttribute::Instance();
    // The normal speed is read at each step: the race's own speed steps go on meanwhile, and a
    // fixed step must not overshoot it and leave the car slower for the rest of the race.
    race->speed = std::max(race->GetSpeedWithoutEffects(), race->speed - 10.0f * GameController::Instance()->speedAdd);
}

// --- timed power-ups ---------------------------------------------------------------------------

engine::Task Controller::PowerUpCountdown(float Controller::*time, bool showsOnBoosterBar, PowerUpEnd end) {
    for (;;) {
        if (this->*time <= 0.0f) {
            (this->*end)();
            co_return;
        }
        if (RaceAdvances()) {
            this->*time -= engine::Time::deltaTime();
            if (showsOnBoosterBar) boosterTime = this->*time;
        }
        co_await engine::NextFrame{};
    }
}

void Controller::RestartCountdown(const char* name, float Controller::*time, bool showsOnBoosterBar, PowerUpEnd end) {
    StopCoroutine(name);
    StartCoroutine(name, PowerUpCountdown(time, showsOnBoosterBar, end));
}

void Controller::AddItemBonus() {
    GameAttribute::Instance()->ScoreAdd(GameController::Instance()->scoreAddItem, "ITEM\n+");
}

void Controller::Magnet(float time) {
    magnetTime = time;
    if (magnet) magnet->SetActive(true);
    boosterTime = time;
    AddItemBonus();
    if (particles) particles->EnableMagnet();
    RestartCountdown("MagnetCountdown", &Controller::magnetTime, true, &Controller::EndMagnet);
}

void Controller::EndMagnet() {
    if (magnet) magnet->SetActive(false);
    if (particles) particles->DisableMagnet();
}

void Controller::Multiply(float time) {
    if (GUIController* gui = GUIController::Instance()) gui->StartScoreX2();
    scoreMultiplyTime = time;
    isMultiply = true;
    boosterTime = time;
    AddItemBonus();
    RestartCountdown("MultiplyCountdown", &Controller::scoreMultiplyTime, true, &Controller::EndMultiply);
}

void Controller::EndMultiply() {
    if (GUIController* gui = GUIController::Instance()) gui->EndScoreX2();
    isMultiply = false;
}

void Controller::CoinMultiply(float time) {
    coinMultiplyTime = time;
    isCoinMultiply = true;
    boosterTime = time;
    AddItemBonus();
    RestartCountdown("CoinMultiplyCountdown", &Controller::coinMultiplyTime, true, &Controller::ResetCoinMultiply);
}

void Controller::BillMultiply(float time) {
    billMultiplyTime = time;
    isBillMultiply = true;
    boosterTime = time;
    AddItemBonus();
    RestartCountdown("BillMultiplyCountdown", &Controller::billMultiplyTime, true, &Controller::ResetBillMultiply);
}

void Controller::JumpDouble(float time) {
    jumpTime = time;
    isDoubleJump = true;
    AddItemBonus();
    RestartCountdown("JumpDoubleCountdown", &Controller::jumpTime, false, &Controller::EndDoubleJump);
}

void Controller::EndDoubleJump() { isDoubleJump = false; }

void Controller::ResetCoinMultiply() {
    isCoinMultiply = false;
    GameController::Instance()->coinMultiplyValue = 1;
    OnCoinMultiplierFinish.Raise();
}

void Controller::ResetBillMultiply() {
    isBillMultiply = false;
    GameController* run = GameController::Instance();
    run->billOdds = run->SceneBillOdds();
    run->billMultiplyValue = 1;
}

void Controller::ResetBoosters() {
    ResetCoinMultiply();
    ResetBillMultiply();
}

// --- shields -----------------------------------------------------------------------------------

void Controller::StartShield() {
    isShield = true;
    if (particles) particles->EnableShield();
}

void Controller::StartTemporaryShield(float time) {
    if (!isShield) {
        StartShield();
        GameController* run = GameController::Instance();
        if (run->IsDoingTutorial()) run->TutorialStepDone("shield", "Shield");
    }
    if (particles) particles->EnableTemporaryShield();
    shieldTime = boosterTime = time;
    RestartCountdown("ShieldCountdown", &Controller::shieldTime, true, &Controller::EndTemporaryShield);
}

void Controller::EndTemporaryShield() {
    // Without vehicle effects there is no look to switch off.
    if (particles) particles->DisableTemporaryShield();
    if (GameController::Instance()->raceShieldHits <= 0) CancelShield();
}

void Controller::CancelShield() {
    if (particles) particles->DisableShield();
    isShield = false;
}

void Controller::DecreaseShieldHits() {
    GameController* run = GameController::Instance();
    if (IsTemporaryShieldActive()) {
        // The temporary shield takes the hit; its countdown ends it at its next step.
        shieldTime = 0.0f;
        boosterTime = 0.0f;
    } else {
        // Never below none: a hit in the step after a temporary shield ran out has none to spend.
        run->raceShieldHits = std::max(0, run->raceShieldHits - 1);
        ShowShieldHits();
    }
    if (run->raceShieldHits <= 0) CancelShield();
}

void Controller::ResetShields() {
    GameController::Instance()->raceShieldHits = 0;
    ShowShieldHits();
}

// --- full multiplier ---------------------------------------------------------------------------

void Controller::FullMultiply() {
    if (isFullMultiply) return;
    isFullMultiply = true;
    if (GUIController* gui = GUIController::Instance()) gui->ShowScoreReward();
}

void Controller::EndFullMultiply() {
    isFullMultiply = false;
    GameController::Instance()->ResetFullMultiplyValue();
    if (GUIController* gui = GUIController::Instance()) gui->ShowScoreReward();
}

void Controller::ResetPowerUps() {
    ResetShields();
    EndFullMultiply();
}

// --- queries -----------------------------------------------------------------------------------

int Controller::NumItemsWithTimeBarActive() const {
    const Controller* player = GameController::Instance()->GetPlayerController();
    if (!player) return 0;
    return int(player->isMultiply) + int(player->magnetTime > 0.0f) + int(player->isCoinMultiply) +
           int(player->isBillMultiply) + int(player->IsTemporaryShieldActive());
}

bool Controller::IsSprintActive() const { return sprintTime > 0.0f; }

bool Controller::IsMagnetActive() const { return magnetTime > 0.0f; }

bool Controller::IsMultiplyActive() const { return isMultiply; }

bool Controller::IsCoinMultiplyActive() const { return isCoinMultiply; }

bool Controller::IsBillMultiplyActive() const { return isBillMultiply; }

bool Controller::IsShieldActive() const { return isShield; }

bool Controller::IsTemporaryShieldActive() const { return isShield && shieldTime > 0.0f; }

bool Controller::IsFullMultiplyActive() const { return isFullMultiply; }
