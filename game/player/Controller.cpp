#include "game/player/Controller.h"

#include <typeinfo>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"
#include "game/ui/PowerUpDisplayController.h"

namespace {

void SetAllActive(const std::vector<engine::GameObject*>& objects, bool active) {
    for (engine::GameObject* go : objects)
        if (go) go->SetActive(active);
}

bool IsNight() {
    const SettingMaterial* look = SettingMaterial::Instance();
    return look && look->IsNight();
}

}  // namespace

void Controller::Awake() {
    InitModel();
    TurnPoliceLightsOff();
    TurnHeadLightsOn();
}

void Controller::InitModel() {
    model = GetModel();
    anim = model ? model->gameObject()->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

namespace {

engine::Transform* FirstChildTagged(const engine::Transform* parent, std::string_view tag) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->CompareTag(tag)) return child;
    return nullptr;
}

}  // namespace

engine::Transform* Controller::GetModel() const { return FirstChildTagged(transform(), "PlayerModel"); }

engine::Transform* Controller::GetShadow() const { return FirstChildTagged(model, "Shadow"); }

bool Controller::IsPlayerCar() const { return typeid(*this) == typeid(Controller); }

void Controller::Update() {
    if (updateAction) UpdateAction();
}

void Controller::InitPlayer() {
    if (!IsPlayerCar()) return;
    SetEnabled(true);
    gameObject()->SetActive(true);
    StartRace();
    isJump = false;
    positionStand = Position::Middle;
}

void Controller::StartRace() {
    DisablePhysics();
    UpdateSpeed();
    TurnPoliceLightsOff();
    TurnHeadLightsOn();
    directInput = DirectionInput::Null;
    if (IsPlayerCar() || typeid(*this) == typeid(ControllerEnemyFollow)) StartCoroutine(WaitStart());
}

engine::Task Controller::WaitStart() {
    for (;;) {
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
    // The death test (life gone or fallen below the road) and the death sequence come
    // with the crash handling; until then a car without life simply stops driving.
    if (!GameController::Instance()->PlayerIsRunning()) return;
    UpdateHeadLights();
    MoveForward();
}


void Controller::UpdateSpeed() { speedMove = GameAttribute::Instance()->speed; }

void Controller::UpdateHeadLights() {
    const GameAttribute* race = GameAttribute::Instance();
    if ((race->SideHitSpeedRestored() || !race->StarterFirstSideHitDone()) && !IsSprintActive()) {
        UpdateHeadLightsByNight();
        return;
    }
    // Slowed by a side hit, or sprinting: the lights flicker in 0.1 s phases.
    const float now = engine::Time::time();
    if (now - headLightsTime > 0.1f) {
        isHeadLightsOn = !isHeadLightsOn;
        headLightsTime = now;
    }
    SetHeadLights(isHeadLightsOn);
}

void Controller::UpdateHeadLightsByNight() {
    const float now = engine::Time::time();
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

void Controller::ResetImpulses() {
    GameController* run = GameController::Instance();
    ShopCharacter::Instance()->AddImpulses(run->raceTapTurbo);
    run->raceTapTurbo = 0;
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUpImpulse();
}

void Controller::EndFullMultiply() {
    isFullMultiply = false;
    GameController::Instance()->ResetFullMultiplyValue();
    if (GUIController* gui = GUIController::Instance()) gui->ShowScoreReward();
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
    if (!headLights.empty() && !headLights.front()->activeSelf()) SetAllActive(headLights, true);
}

void Controller::TurnHeadLightsOff() {
    if (!headLights.empty() && headLights.front()->activeSelf()) SetAllActive(headLights, false);
}

void Controller::EnablePilot() { SetAllActive(money, true); }

void Controller::DisablePilot() { SetAllActive(money, false); }

void Controller::Animation(float speed) {
    if (!model || !anim) return;
    const MainMenuSceneController* menu = MainMenuSceneController::Instance();
    if (!menu) return;
    engine::AnimationState* race = anim->GetState(menu->VehicleRaceAnimation().name);
    if (race && race->speed() != speed) race->SetSpeed(speed);
}

void Controller::UpdateAnimationSpeed(float speed) {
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
    return 0.0f;
}

AnimatorController* Controller::GetAnimatorController() const { return animatorController; }

bool Controller::IsChangingLane() const { return changeLane1Half || changeLane2Half || changeLaneDetected; }

bool Controller::IsCenteredOnLane() const { return centerOnLane == Position::Null; }

bool Controller::IsTunnel() const { return isTunnel; }

bool Controller::IsRamp() const { return rampIn || rampOut; }

void Controller::SetForceMag(float value) { forceMag = value; }

float Controller::GetForceMagAir() const { return forceMagAir; }

void Controller::SetTorqueMag(float x, float y, float z) { torqueMag = {x, y, z}; }

glm::vec3 Controller::GetTorqueMagSkid() const { return torqueMagSkid; }

bool Controller::IsSprintActive() const { return sprintTime > 0.0f; }

bool Controller::IsMultiplyActive() const { return isMultiply; }

bool Controller::IsFullMultiplyActive() const { return isFullMultiply; }

void Controller::SetCarHeight(float y) {
    engine::Transform* car = transform();
    glm::vec3 p = car->position();
    p.y = y;
    car->SetPosition(p);
}

// The ground sensing and box queries are the next slice of this class.
void Controller::SetCharacterToGround() {}

void Controller::UpdateGroundInfo() {}

bool Controller::IsGrounded() const { return isGrounded; }

float Controller::GetGroundHeight() const { return groundHeight; }

engine::Transform* Controller::GetGround() const { return ground; }

bool Controller::IsOnFloor() { return false; }

glm::vec3 Controller::GetBoxCenter() { return glm::vec3(0.0f); }

glm::vec3 Controller::GetBoxSize() { return glm::vec3(0.0f); }

glm::vec3 Controller::GetBoxHalfSize() { return GetBoxSize() * 0.5f; }

glm::vec3 Controller::GetBoxMax() { return glm::vec3(0.0f); }

glm::vec3 Controller::GetBoxMin() { return glm::vec3(0.0f); }

engine::BoxCollider* Controller::GetBoxCollider() { return box; }

bool Controller::InsideBounds(float, float, float) { return false; }

void Controller::ResetShadow() {}

engine::Event<> Controller::OnCoinMultiplierFinish;

BV_REFLECT(Controller, engine::Behaviour, BV_FIELD(Controller, speedMove), BV_FIELD(Controller, headLightsOn),
           BV_FIELD(Controller, headLightsOff), BV_FIELD(Controller, headLights), BV_FIELD(Controller, money),
           BV_FIELD(Controller, policeLights))
