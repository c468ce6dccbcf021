/*
 * Stages the selected vehicle in the main menu and animates the scene around it until the run
 * intro takes over. Start puts the model in place first, then InitMainMenuScene resets the camera
 * and lights around it. Update then drifts the camera and blinks the headlights for as long as
 * cameraSpring and lightsMainMenu are set, and StartAnimation clears both so that the intro
 * controls them. The selected model is looked up afresh on each use, because InitVehicle can
 * change which one is staged.
 */
#include "game/meta/MainMenuSceneController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/AnimatorController.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterParticlesPool.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIResolution.h"

MainMenuSceneController* MainMenuSceneController::instance = nullptr;

namespace {

constexpr float kDriftStep = 0.0005f;
constexpr float kDriftRestSeconds = 2.0f;
constexpr float kAmbientStartSeconds = 3.0f;
constexpr float kBillsAheadOfCamera = 2.5f;
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Play comes before Sample so that a clip is active when the first frame's pose is applied; Stop
// then keeps it from running on.
void RewindToFirstFrame(engine::Animation& animation) {
    animation.Rewind();
    animation.Play();
    animation.Sample();
    animation.Stop();
}

void StopWheels(engine::GameObject& model) {
    for (WheelRotation* wheel : model.GetComponentsInChildren<WheelRotation>(true)) wheel->DisableRotation();
}

}  // namespace


void MainMenuSceneController::Awake() {
    instance = this;
    // InitVehicle uses this position and the catalogue pointer below, so both must be set before
    // any staging.
    playerInitialPosition = {0.0f, 0.0f, vehicleInitialPositionZ};
    purchasesManager = Purchases::PurchasesManager::Instance();
    for (engine::Animation* door : bankDoors) door->Stop();
    for (engine::Animation* police : bankPolices) police->Stop();
}

void MainMenuSceneController::Start() {
    StartCoroutine(AmbientEffects());
    // Staging comes before InitMainMenuScene, which looks up the selected model to light it and to
    // aim the camera at it.
    if (const ShopCharacter* shop = ShopCharacter::Instance()) InitVehicle(shop->GetSelectedCar());
    InitMainMenuScene();
}

void MainMenuSceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Returns null when the shop or catalogue is absent or the selected index lies outside the
// catalogue; the light, pilot and camera methods treat that as having no car.
engine::GameObject* MainMenuSceneController::SelectedVehicle() const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop || !purchasesManager) return nullptr;
    auto& vehicles = purchasesManager->Vehicles();
    const int index = shop->GetSelectedCar();
    if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
    return vehicles[static_cast<std::size_t>(index)].Vehicle();
}

Controller* MainMenuSceneController::SelectedVehicleController() const {
    engine::GameObject* model = SelectedVehicle();
    return model ? model->GetComponent<Controller>() : nullptr;
}

engine::Animation* MainMenuSceneController::CameraClips() {
    CameraFollow* camera = CameraFollow::Instance();
    return camera ? camera->GetComponent<engine::Animation>() : nullptr;
}

// ---- staging ----

void MainMenuSceneController::InitVehicle(int i) {
    auto& vehicles = purchasesManager->Vehicles();
    // Checked before anything is reset, so a bad index leaves the current staging untouched.
    if (i < 0 || i >= static_cast<int>(vehicles.size())) {
        engine::Log::Error("MainMenuSceneController: vehicle {} is not in the catalogue of {}; nothing staged", i,
                           vehicles.size());
        return;
    }
    if (CharacterParticlesPool* effects = CharacterParticlesPool::Instance()) effects->ResetPool();
    // Every entry gets the call, but with true for the chosen one alone: three vehicles and i = 1
    // give false, true, false.
    for (std::size_t n = 0; n < vehicles.size(); ++n) vehicles[n].InstantiateVehicleIf(static_cast<int>(n) == i);
    Purchases::VehicleData& chosen = vehicles[static_cast<std::size_t>(i)];
    if (SettingMaterial* look = SettingMaterial::Instance()) {
        for (const std::string& material : chosen.NecessaryMaterialsOnCurvedShader()) look->LoadTemporalMaterial(material);
    }
    engine::GameObject* model = chosen.Vehicle();
    if (Controller* controller = model->GetComponent<Controller>()) {
        controller->TurnPoliceLightsOff();
        // Disabling the component does not block direct calls, so the light and pilot methods here
        // still reach the vehicle through it.
        controller->SetEnabled(false);
    }
    StageIdleAnimation(*model, vehicleMainMenuAnimation);
    if (AnimatorController* animator = model->GetComponentInChildren<AnimatorController>(true)) animator->PlayerIdle();
    StopWheels(*model);
    // The camera and its drift are measured from this position, so the model has to stand here
    // before PlaceCamera runs.
    model->transform()->SetPosition(playerInitialPosition);
    model->transform()->SetLocalRotation(kIdentity);
}

void MainMenuSceneController::StageIdleAnimation(engine::GameObject& model, const engine::AnimationClip& clip) {
    engine::Animation* clips = model.GetComponentInChildren<engine::Animation>(true);
    if (!clips) return;
    // Only models carrying the tag share the menu and race clips; others have their own animation
    // stopped here, and AnimationRace plays it later.
    if (!clips->gameObject()->CompareTag(kIdleAnimTag)) {
        clips->Stop();
        return;
    }
    // The state is null when the model lacks this clip, so the speed is set only if it is found.
    if (engine::AnimationState* idle = clips->GetState(clip.name)) idle->SetSpeed(1.0f);
    clips->CrossFade(clip.name);
}

void MainMenuSceneController::TurnSelectedVehicleLightsOn() {
    if (Controller* vehicle = SelectedVehicleController()) vehicle->TurnPoliceLightsOn();
}

void MainMenuSceneController::EnablePilot() {
    if (Controller* vehicle = SelectedVehicleController()) vehicle->EnablePilot();
}

void MainMenuSceneController::DisablePilot() {
    if (Controller* vehicle = SelectedVehicleController()) vehicle->DisablePilot();
}

glm::quat MainMenuSceneController::GetIniPlayerRot() const { return kIdentity; }

void MainMenuSceneController::InitMainMenuScene() {
    headLightsOn = false;
    cameraSpring = true;
    // Restarts the blink timer in its dark phase, so the first flash comes one full off-time from
    // now.
    headLightsTime = engine::Time::time();
    lightsMainMenu = true;
    TurnSelectedVehicleLightsOn();
    cameraCurrentDistanceToVehicle = cameraInitialDistanceToVehicles;
    cameraCurrentZ = cameraInitialZ;
    if (CameraFollow* camera = CameraFollow::Instance()) {
        // The angles are stored in degrees and glm expects radians. The rotation must be set
        // before PlaceCamera, which backs away along the camera's forward direction.
        camera->transform()->SetLocalRotation(glm::quat(glm::radians(cameraRotation)));
        PlaceCamera();
    }
    for (engine::Animation* door : bankDoors) RewindToFirstFrame(*door);
    for (engine::Animation* police : bankPolices) RewindToFirstFrame(*police);
}

// ---- each frame ----

void MainMenuSceneController::Update() {
    if (cameraSpring) DriftCamera();
    if (lightsMainMenu) BlinkHeadLights();
    PlaceAmbientEffects();
}

float MainMenuSceneController::DriftStep() {
    const GUIResolution* resolution = GUIResolution::Instance();
    const GUIResolution::Device* device = resolution ? resolution->GetDevice() : nullptr;
    // No profile, or one whose size would stop or reverse the drift, reads as 1.
    const float pixelSize = device && device->pixelSize > 0.0f ? device->pixelSize : 1.0f;
    // The step is a distance per frame, not per second; a pixel size of 2 halves it to 0.00025.
    return kDriftStep / pixelSize;
}

void MainMenuSceneController::DriftCamera() {
    const float step = DriftStep();
    const float now = engine::Time::time();
    // cameraUpdateTime is refreshed on every moving frame, so it marks the last movement. Once the
    // near limit is reached the camera rests until 2 seconds have passed since then, then turns
    // outward; the far limit works the same way. A limit can be overshot by less than one step.
    if (cameraIsGettingCloser) {
        if (cameraCurrentDistanceToVehicle > cameraMinDistanceToVehicles) {
            cameraCurrentDistanceToVehicle -= step;
            cameraUpdateTime = now;
        } else if (now - cameraUpdateTime > kDriftRestSeconds) {
            cameraIsGettingCloser = false;
        }
    } else if (cameraCurrentDistanceToVehicle < cameraMaxDistanceToVehicles) {
        cameraCurrentDistanceToVehicle += step;
        cameraUpdateTime = now;
    } else if (now - cameraUpdateTime > kDriftRestSeconds) {
        cameraIsGettingCloser = true;
    }
    PlaceCamera();
}

void MainMenuSceneController::PlaceCamera() const {
    CameraFollow* camera = CameraFollow::Instance();
    const engine::GameObject* model = SelectedVehicle();
    if (!camera || !model) return;
    const glm::vec3 vehicle = model->transform()->position();
    // The height is the configured one, not the vehicle's own, so the model's vertical position
    // does not move the camera.
    const glm::vec3 from{vehicle.x, cameraHeight, vehicle.z};
    const glm::vec3 forward = camera->transform()->forward();
    // The camera backs away from the vehicle along its own view, then shifts on the world z axis.
    // For a vehicle at (0, 0, 10), height 2, forward (0, 0, 1), distance 5 and shift 1, it ends at
    // (0, 2, 6).
    camera->transform()->SetPosition(from - forward * cameraCurrentDistanceToVehicle +
                                     glm::vec3(0.0f, 0.0f, 1.0f) * cameraCurrentZ);
}

void MainMenuSceneController::BlinkHeadLights() {
    Controller* vehicle = SelectedVehicleController();
    if (!vehicle) return;
    const float now = engine::Time::time();
    if (headLightsOn) {
        // Repeated every frame, so a newly staged vehicle picks up the current phase at once. The
        // vehicle's headLightsOn and headLightsOff are durations, while this class's headLightsOn
        // is the phase flag.
        vehicle->TurnHeadLightsOn();
        if (now - headLightsTime > vehicle->headLightsOn) {
            vehicle->TurnHeadLightsOff();
            headLightsOn = false;
            headLightsTime = now;
        }
    } else {
        vehicle->TurnHeadLightsOff();
        if (now - headLightsTime > vehicle->headLightsOff) {
            vehicle->TurnHeadLightsOn();
            headLightsOn = true;
            headLightsTime = now;
        }
    }
}

void MainMenuSceneController::PlaceAmbientEffects() const {
    const GameController* run = GameController::Instance();
    const CameraFollow* camera = CameraFollow::Instance();
    if (!run || !camera) return;
    const float cameraZ = camera->transform()->position().z;
    if (run->billParticles) {
        glm::vec3 p = run->billParticles->transform()->position();
        // Only z follows the camera; with the camera at z 10 the bills sit at 7.5, and their x and
        // y stay as placed in the scene.
        run->billParticles->transform()->SetPosition({p.x, p.y, cameraZ - kBillsAheadOfCamera});
    }
    if (run->dustParticles) {
        glm::vec3 p = run->dustParticles->transform()->position();
        run->dustParticles->transform()->SetPosition({p.x, p.y, cameraZ});
    }
}

// The wait compares the engine's running time, not the time since this coroutine began, so it ends
// at once if 3 seconds have already gone by.
engine::Task MainMenuSceneController::AmbientEffects() {
    while (engine::Time::time() < kAmbientStartSeconds) co_await engine::NextFrame{};
    // Looked up after the wait, so a controller that appears in the meantime is still found.
    const GameController* run = GameController::Instance();
    if (!run) co_return;
    for (engine::GameObject* effect : {run->billParticles, run->roadParticles, run->newspaperParticles,
                                       run->dustParticles}) {
        if (effect) effect->SetActive(true);
    }
    PlaceAmbientEffects();
}

// ---- the run intro ----

void MainMenuSceneController::StartAnimation() {
    // Update would otherwise keep repositioning the camera and blinking the lights over the
    // intro's own clip and settings.
    cameraSpring = false;
    anim = true;
    lightsMainMenu = false;
    // This also ends an AmbientEffects that is still waiting, so an intro begun within the first 3
    // seconds leaves the particles as they are.
    StopAllCoroutines();
    Controller* vehicle = SelectedVehicleController();
    ControllerEnemyFollow* follower = EnemyManager::Instance() ? EnemyManager::Instance()->FollowerEnemy() : nullptr;
    if (vehicle) vehicle->TurnPoliceLightsOff();
    const SettingMaterial* look = SettingMaterial::Instance();
    const bool night = look && look->IsNight();
    // Blinking may have stopped in either phase, so the headlights are set outright: on at night,
    // off otherwise or when no SettingMaterial exists.
    if (vehicle) night ? vehicle->TurnHeadLightsOn() : vehicle->TurnHeadLightsOff();
    if (follower) night ? follower->TurnHeadLightsOn() : follower->TurnHeadLightsOff();
    if (engine::Animation* clips = CameraClips()) clips->Play("Ini");
    for (engine::Animation* door : bankDoors) door->Play();
    for (engine::Animation* police : bankPolices) police->Play();
    // A re-stage may have destroyed the car the run held: its handle reads null then.
    if (Controller* racer = GameController::Instance()->GetPlayerController()) racer->DisablePilot();
}

void MainMenuSceneController::StartEnemyAnimation() {
    enemyAnim = true;
    // Unlike StartAnimation, this requires both an enemy manager and a follower to exist.
    engine::GameObject* follower = EnemyManager::Instance()->FollowerEnemy()->gameObject();
    follower->SetActive(true);
    // A local offset: 5 units toward negative z from the parent's origin.
    follower->transform()->SetLocalPosition({0.0f, 0.0f, -5.0f});
    follower->transform()->SetLocalRotation(kIdentity);
}

void MainMenuSceneController::EndAnimation() {
    anim = false;
    // cameraSpring stays false, so the camera keeps its last pose until something else moves it or
    // InitMainMenuScene runs again.
    if (engine::Animation* clips = CameraClips()) clips->Stop();
}

void MainMenuSceneController::AnimationRace(int carIndex) {
    auto& vehicles = purchasesManager->Vehicles();
    if (carIndex < 0 || carIndex >= static_cast<int>(vehicles.size())) {
        engine::Log::Error("MainMenuSceneController: no vehicle {} to race", carIndex);
        return;
    }
    // The vehicle must have been staged already, since its model is used here without being
    // created.
    engine::GameObject* model = vehicles[static_cast<std::size_t>(carIndex)].Vehicle();
    if (engine::Animation* clips = model->GetComponentInChildren<engine::Animation>(true)) {
        if (clips->gameObject()->CompareTag(kIdleAnimTag)) {
            if (engine::AnimationState* race = clips->GetState(vehicleRaceAnimation.name)) race->SetSpeed(1.0f);
            clips->CrossFade(vehicleRaceAnimation.name);
        } else {
            clips->Play();
        }
    }
    // Undoes the StopWheels done at staging.
    for (WheelRotation* wheel : model->GetComponentsInChildren<WheelRotation>(true)) wheel->EnableRotation(1.0f);
}

void MainMenuSceneController::CheckLoaded(engine::LoadContext& ctx) const {
    // Equal limits are accepted and give a nearly still camera. A reversed pair would leave the
    // drift no range, and it would settle at one distance for good.
    if (cameraMinDistanceToVehicles <= cameraMaxDistanceToVehicles) return;
    ctx.field += ".cameraMinDistanceToVehicles";
    ctx.Fail("the camera's nearest distance " + std::to_string(cameraMinDistanceToVehicles) +
             " is beyond its farthest " + std::to_string(cameraMaxDistanceToVehicles));
}

BV_REFLECT(MainMenuSceneController, engine::Behaviour, BV_FIELD(MainMenuSceneController, vehicleInitialPositionZ),
           BV_FIELD(MainMenuSceneController, cameraRotation), BV_FIELD(MainMenuSceneController, cameraInitialZ),
           BV_FIELD(MainMenuSceneController, cameraInitialDistanceToVehicles),
           BV_FIELD(MainMenuSceneController, cameraMaxDistanceToVehicles),
           BV_FIELD(MainMenuSceneController, cameraMinDistanceToVehicles),
           BV_FIELD(MainMenuSceneController, cameraHeight), BV_FIELD(MainMenuSceneController, vehicleMainMenuAnimation),
           BV_FIELD(MainMenuSceneController, vehicleRaceAnimation), BV_FIELD(MainMenuSceneController, sidewalksBehind),
           BV_FIELD(MainMenuSceneController, buildingsBehind), BV_FIELD(MainMenuSceneController, skinMainMenu),
           BV_FIELD(MainMenuSceneController, bankDoors), BV_FIELD(MainMenuSceneController, bankPolices))
