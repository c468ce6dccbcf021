/*
 * Finds the car's parts, starts its race and runs its driving step each frame, along with its
 * lights, animation speed and load checks. Awake gathers the model and what hangs on it; StartRace
 * then resets the car and leaves WaitStart polling until the run is initialized, which sets
 * updateAction. From then on Update calls UpdateAction, which reads input, steers and moves the
 * car until lost life or a fall clears the flag and starts Dead. The race speed belongs to the
 * shared GameAttribute, and speedMove is a copy refreshed by UpdateSpeed.
 */
#include "game/player/Controller.h"

#include <typeinfo>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/EnemyParticlesController.h"
#include "game/player/AnimatorController.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Magnet.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"

namespace {

void SetAllActive(const std::vector<engine::GameObject*>& objects, bool active) {
    for (engine::GameObject* go : objects)
        if (go) go->SetActive(active);
}

// With no SettingMaterial instance it counts as day.
bool IsNight() {
    const SettingMaterial* look = SettingMaterial::Instance();
    return look && look->IsNight();
}

// Searches direct children only, not deeper levels, and returns the first match. A null parent
// gives null, so GetShadow can pass on a missing model without a test of its own.
engine::Transform* FirstChildTagged(const engine::Transform* parent, std::string_view tag) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->CompareTag(tag)) return child;
    return nullptr;
}

}  // namespace

Controller::Controller() {
    // The names are what StartCoroutine takes when a task is started by text, as UpdateAction does
    // with "Dead".
    RegisterTask("Dead", [this] { return Dead(); });
    RegisterTask("MoveBack", [this] { return MoveBack(); });
    RegisterTask("Flashing", [this] { return Flashing(); });
}

void Controller::Awake() {
    // Must come first: the renderer list below is gathered from the model found here.
    InitModel();
    if (magnet) magnet->SetActive(false);
    currentGroundOffset = defaultGroundOffset;
    TurnPoliceLightsOff();
    TurnHeadLightsOn();
    if (model) renderers = model->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    // With these two values UpdateAction calls TouchInput and skips KeyInput.
    keyInput = false;
    touchInput = true;
}

void Controller::InitModel() {
    // The model has to be set before the shadow, which GetShadow looks for under this member, and
    // before the animation, wheels and effects, which are searched for inside it.
    model = GetModel();
    shadow = GetShadow();
    GetBoxCollider();
    anim = model ? model->gameObject()->GetComponentInChildren<engine::Animation>(true) : nullptr;
    if (model) wheels = model->gameObject()->GetComponentsInChildren<WheelRotation>(true);
    particles = model ? model->gameObject()->GetComponentInChildren<CharacterParticlesController>(true) : nullptr;
    animatorController = GetComponent<AnimatorController>();
    enemyParticles = GetComponent<EnemyParticlesController>();
    if (shadow) {
        // The pose at this moment becomes the one ResetShadow restores, so InitModel must run
        // while the shadow is in its normal place.
        iniShadowPos = shadow->localPosition();
        iniShadowRot = shadow->localRotation();
    }
}

void Controller::ResetShadow() {
    if (!shadow) return;
    shadow->SetLocalPosition(iniShadowPos);
    shadow->SetLocalRotation(iniShadowRot);
    shadow->gameObject()->SetActive(true);
}

engine::Transform* Controller::GetModel() const { return FirstChildTagged(transform(), "PlayerModel"); }

engine::Transform* Controller::GetShadow() const { return FirstChildTagged(model, "Shadow"); }

// Compares the exact class, so an object of a derived class gives false even though it is a
// Controller too.
bool Controller::IsPlayerCar() const { return typeid(*this) == typeid(Controller); }

void Controller::Update() {
    // Ground sensing comes before the driving step, so that step works with this frame's ground.
    // It depends on the run and not on updateAction, so it goes on while the driving step is
    // switched off.
    if (const GameController* run = GameController::Instance(); run && run->PlayerIsRunning()) UpdateGroundInfo();
    if (updateAction) UpdateAction();
}

void Controller::InitPlayer() {
    // Called on a police car it does nothing.
    if (!IsPlayerCar()) return;
    SetEnabled(true);
    gameObject()->SetActive(true);
    StartRace();
    isJump = false;
    positionStand = Position::Middle;
    SetCharacterToGround();
}

// Resets the car but does not switch driving on itself; WaitStart does that when the run is ready.
void Controller::StartRace() {
    DisablePhysics();
    ResetShadow();
    UpdateSpeed();
    if (magnet) magnet->SetActive(false);
    if (auto* engineSound = GetComponent<engine::AudioSource>()) engineSound->SetEnabled(true);
    TurnPoliceLightsOff();
    TurnHeadLightsOn();
    if (animatorController) {
        animatorController->Resume();
        animatorController->CharacterRun();
    }
    directInput = DirectionInput::Null;
    // The second test is for the exact class as well, so any other derived class does not get
    // WaitStart from here.
    if (IsPlayerCar() || typeid(*this) == typeid(ControllerEnemyFollow)) StartCoroutine(WaitStart());
}

engine::Task Controller::WaitStart() {
    for (;;) {
        // Tested before the first wait, so an initialized run enables driving without losing a
        // frame. A missing GameController counts as not ready, and the wait has no time limit.
        if (const GameController* run = GameController::Instance(); run && run->IsInitialized()) {
            EnableUpdateAction();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Controller::EnableUpdateAction() {
    updateAction = true;
    SetCarHeight(0.1f);
}

void Controller::DisableUpdateAction() { updateAction = false; }

void Controller::UpdateAction() {
    // The death test comes before the pause test, so a life lost while paused is noticed.
    if (GameAttribute::Instance()->life <= 0.0f || transform()->position().y <= kFallLimitY) {
        // Cleared before Dead starts, otherwise Update would come back here next frame and start
        // it again. The height test includes the limit: -5.0 is a fall, -4.9 is not.
        updateAction = false;
        StartCoroutine("Dead");
        return;
    }
    // Outside gameplay the car holds still, but updateAction stays set, so driving resumes by
    // itself.
    if (!GameController::Instance()->PlayerIsOnGameplay()) return;
    UpdateHeadLights();
    // Input is read before the lane, ramp and fall steps so they can act on it in the same frame;
    // the forward move comes last.
    if (keyInput) KeyInput();
    if (touchInput) TouchInput();
    CheckLane();
    UpdateRamp();
    UpdateObstacleFall();
    MoveForward();
}

void Controller::UpdateSpeed() {
    GameAttribute* race = GameAttribute::Instance();
    // Pacing comes before the copy below, so a tutorial speed set on the race reaches speedMove in
    // the same call. A sprint keeps its own speed and skips the pacing.
    if (const GameController* run = GameController::Instance(); run->IsDoingTutorial() && !IsSprintActive())
        PaceTutorial(*run, *race);
    speedMove = race->speed;
    if (animatorController) animatorController->UpdateSpeed();
}

void Controller::PaceTutorial(const GameController& run, GameAttribute& race) {
    // Outside the jump step just the distance counts: near is slow, far is normal, and input is
    // left as it is. In the jump step, far gives normal speed and blocked input, near gives slow
    // speed and open input, and near but already jumping gives normal speed and blocked input
    // again.
    const bool near = IsTutorialObstacleNear();
    const bool jumpStep = run.tutorialStep == run.GetTutorialStepInd("jump");
    // In the jump step the player steers only while the obstacle is near and not yet jumped.
    if (!near || (jumpStep && isJump)) {
        race.NormalSpeedTutorial();
        if (jumpStep) BlockInput();
    } else {
        race.SlowSpeedTutorial();
        if (jumpStep) EnableInput();
    }
}

void Controller::UpdateHeadLights() {
    const GameAttribute* race = GameAttribute::Instance();
    // Steady lights need both no sprint and either no first side hit yet or a speed already
    // restored after one.
    if ((race->SideHitSpeedRestored() || !race->StarterFirstSideHitDone()) && !IsSprintActive()) {
        UpdateHeadLightsByNight();
        return;
    }
    // Slowed by a side hit, or sprinting: the lights flicker in 0.1 s phases.
    const float now = engine::Time::time();
    if (now - headLightsTime > 0.1f) {
        isHeadLightsOn = !isHeadLightsOn;
        // The next phase counts from this frame, not from the ideal moment. After a flip at 2.00
        // s, a frame at 2.08 s changes nothing and one at 2.12 s flips again, so the following
        // flip comes after 2.22 s.
        headLightsTime = now;
    }
    SetHeadLights(isHeadLightsOn);
}

void Controller::UpdateHeadLightsByNight() {
    const float now = engine::Time::time();
    // This clock stands still during flickering, so after a flicker of more than a second the
    // first call here sets the lights at once instead of leaving them in the last phase.
    if (now - updateLightT <= 1.0f) return;
    updateLightT = now;
    SetHeadLights(IsNight());
}

void Controller::SetHeadLights(bool on) {
    if (on)
        TurnHeadLightsOn();
    else
        TurnHeadLightsOff();
}

void Controller::TurnPoliceLightsOn() {
    if (!policeLights) return;
    policeLights->gameObject()->SetActive(true);
    policeLights->Play();
}

void Controller::TurnPoliceLightsOff() {
    if (!policeLights) return;
    policeLights->gameObject()->SetActive(false);
    policeLights->Stop();
}

void Controller::TurnHeadLightsOn() {
    // The first light stands for the whole list: if it is already on, the others are not touched.
    // The lights must therefore be switched together, and the first entry must not be null,
    // although later ones may be.
    if (!headLights.empty() && !headLights.front()->activeSelf()) SetAllActive(headLights, true);
}

void Controller::TurnHeadLightsOff() {
    if (!headLights.empty() && headLights.front()->activeSelf()) SetAllActive(headLights, false);
}

void Controller::EnablePilot() { SetAllActive(money, true); }

void Controller::DisablePilot() { SetAllActive(money, false); }

void Controller::Animation(float speed) {
    if (!model) return;
    const MainMenuSceneController* menu = MainMenuSceneController::Instance();
    // The clip's name comes from the main menu controller, so without that controller the clip is
    // left alone while the wheels still follow the speed.
    engine::AnimationState* race = anim && menu ? anim->GetState(menu->VehicleRaceAnimation().name) : nullptr;
    if (race && race->speed() != speed) race->SetSpeed(speed);
    for (WheelRotation* wheel : wheels) {
        // Zero and negative speeds both stop the wheels.
        if (speed > 0.0f)
            wheel->EnableRotation(speed);
        else
            wheel->DisableRotation();
    }
}

void Controller::UpdateAnimationSpeed(float speed) {
    // Stored even when there is no model to animate, so GetAnimationSpeed returns the last speed
    // asked for here. A direct call to Animation does not change it.
    animationSpeed = speed;
    Animation(speed);
}

float Controller::GetAnimationSpeed() const { return animationSpeed; }

void Controller::SetPositionStand(Position position) { positionStand = position; }

Controller::Position Controller::GetPositionStand() const { return positionStand; }

float Controller::GetCurrentLaneX() const {
    const GameController* run = GameController::Instance();
    switch (positionStand) {
        case Position::Middle: return run->GetMiddleLaneX();
        case Position::Left: return run->GetLeftLaneX();
        case Position::Right: return run->GetRightLaneX();
        case Position::Null: break;
    }
    // Reached for Position::Null, which names no lane; the zero is a filler and not a lane's
    // position.
    return 0.0f;
}

AnimatorController* Controller::GetAnimatorController() const { return animatorController; }

bool Controller::IsChangingLane() const { return changeLane1Half || changeLane2Half || changeLaneDetected; }

// Null means that no lane is still waiting to be centred on.
bool Controller::IsCenteredOnLane() const { return centerOnLane == Position::Null; }

bool Controller::IsTunnel() const { return isTunnel; }

bool Controller::IsRamp() const { return rampIn || rampOut; }

void Controller::SetForceMag(float value) { forceMag = value; }

float Controller::GetForceMagAir() const { return forceMagAir; }

void Controller::SetTorqueMag(float x, float y, float z) { torqueMag = {x, y, z}; }

glm::vec3 Controller::GetTorqueMagSkid() const { return torqueMagSkid; }

void Controller::SetCarHeight(float y) {
    engine::Transform* car = transform();
    // Read, changed and written back whole so that x and z keep their values.
    glm::vec3 p = car->position();
    p.y = y;
    car->SetPosition(p);
}

void Controller::CheckLoaded(engine::LoadContext& ctx) const {
    const auto fail = [&ctx](const char* member, const char* what) {
        ctx.field += member;
        ctx.Fail(what);
    };
    // Looked up afresh rather than read from the model member, which is empty until InitModel has
    // run.
    const engine::Transform* found = GetModel();
    if (!found) fail(".model", "the car needs a direct child tagged \"PlayerModel\": its model");
    if (!FirstChildTagged(found, "Shadow")) fail(".shadow", "the car's model needs a direct child tagged \"Shadow\"");
    if (!GetComponent<engine::BoxCollider>()) fail(".box", "the car needs a BoxCollider on its own object: its box");
    if (!GetComponent<engine::Rigidbody>())
        fail(".body", "the car needs a Rigidbody on its own object: kinematic while it drives, thrown when it crashes");
    // The magnet is optional, so it is checked only when set. The leading :: is needed because the
    // member function Magnet hides the class of that name here.
    if (magnet && !magnet->GetComponent<::Magnet>())
        fail(".magnet", "the car's magnet object needs a Magnet, the trigger that pulls the coins in its reach");
}

// Static, so all cars share this one event, unlike OnPlayerDead and OnEnterTunnel, which each car
// has for itself.
engine::Event<> Controller::OnCoinMultiplierFinish;

// These fields can come from data. The model, shadow, wheels and other parts found by InitModel
// are left out, as are the driving, input and power-up states.
BV_REFLECT(Controller, engine::Behaviour, BV_FIELD(Controller, speedMove), BV_FIELD(Controller, gravity),
           BV_FIELD(Controller, jumpValue), BV_FIELD(Controller, groundMask), BV_FIELD(Controller, speedRotLane),
           BV_FIELD(Controller, doubleTapDuration), BV_FIELD(Controller, doubleTapMagnitude),
           BV_FIELD(Controller, forceMag), BV_FIELD(Controller, forceMagDefault), BV_FIELD(Controller, forceMagAir),
           BV_FIELD(Controller, torqueMag), BV_FIELD(Controller, torqueMagDefault), BV_FIELD(Controller, torqueMagSkid),
           BV_FIELD(Controller, headLightsOn), BV_FIELD(Controller, headLightsOff),
           BV_FIELD(Controller, defaultGroundOffset), BV_FIELD(Controller, magnet), BV_FIELD(Controller, policeLights),
           BV_FIELD(Controller, headLights), BV_FIELD(Controller, money), BV_FIELD(Controller, box))
