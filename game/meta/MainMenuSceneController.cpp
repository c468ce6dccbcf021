#include "game/meta/MainMenuSceneController.h"

#include "engine/anim/Animation.h"
#include "game/core/GameController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "game/track_contents/SettingMaterial.h"

MainMenuSceneController* MainMenuSceneController::instance = nullptr;

void MainMenuSceneController::Awake() {
    instance = this;
    for (engine::Animation* door : bankDoors) door->Stop();
    for (engine::Animation* police : bankPolices) police->Stop();
}

void MainMenuSceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Controller* MainMenuSceneController::SelectedVehicleController() {
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    return vehicles[static_cast<std::size_t>(ShopCharacter::Instance()->GetSelectedCar())].Vehicle()->GetComponent<Controller>();
}

engine::Animation* MainMenuSceneController::CameraClips() {
    CameraFollow* camera = CameraFollow::Instance();
    return camera ? camera->GetComponent<engine::Animation>() : nullptr;
}

void MainMenuSceneController::StartAnimation() {
    anim = true;
    StopAllCoroutines();
    Controller* vehicle = SelectedVehicleController();
    vehicle->TurnPoliceLightsOff();
    ControllerEnemyFollow* follower = EnemyManager::Instance()->FollowerEnemy();
    const SettingMaterial* look = SettingMaterial::Instance();
    if (look && look->IsNight()) {
        vehicle->TurnHeadLightsOn();
        follower->TurnHeadLightsOn();
    } else {
        vehicle->TurnHeadLightsOff();
        follower->TurnHeadLightsOff();
    }
    if (engine::Animation* clips = CameraClips()) clips->Play("Ini");
    for (engine::Animation* door : bankDoors) door->Play();
    for (engine::Animation* police : bankPolices) police->Play();
    if (Controller* racer = GameController::Instance()->GetPlayerController()) racer->DisablePilot();
}

void MainMenuSceneController::StartEnemyAnimation() {
    enemyAnim = true;
    engine::GameObject* follower = EnemyManager::Instance()->FollowerEnemy()->gameObject();
    follower->SetActive(true);
    follower->transform()->SetLocalPosition({0.0f, 0.0f, -5.0f});
    follower->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MainMenuSceneController::EndAnimation() {
    anim = false;
    if (engine::Animation* clips = CameraClips()) clips->Stop();
}

void MainMenuSceneController::AnimationRace(int carIndex) {
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    engine::GameObject* model = vehicles[static_cast<std::size_t>(carIndex)].Vehicle();
    engine::Animation* clips = model->GetComponentInChildren<engine::Animation>(true);
    if (!clips) return;
    if (clips->gameObject()->CompareTag("IdleAnimIni")) {
        if (engine::AnimationState* race = clips->GetState(vehicleRaceAnimation.name)) race->SetSpeed(1.0f);
        clips->CrossFade(vehicleRaceAnimation.name);
    } else {
        clips->Play();
    }
}

void MainMenuSceneController::InitVehicle(int i) {
    engine::GameObject* model = Purchases::PurchasesManager::Instance()->Vehicles()[static_cast<std::size_t>(i)].Vehicle();
    if (stagedVehicle && stagedVehicle.get() != model) stagedVehicle->SetActive(false);
    model->SetActive(true);
    stagedVehicle = model;
}

void MainMenuSceneController::TurnSelectedVehicleLightsOn() { SelectedVehicleController()->TurnHeadLightsOn(); }

void MainMenuSceneController::EnablePilot() { SelectedVehicleController()->EnablePilot(); }

void MainMenuSceneController::DisablePilot() { SelectedVehicleController()->DisablePilot(); }

BV_REFLECT(MainMenuSceneController, engine::Behaviour, BV_FIELD(MainMenuSceneController, vehicleRaceAnimation),
           BV_FIELD(MainMenuSceneController, bankDoors), BV_FIELD(MainMenuSceneController, bankPolices))
