#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animation;
class GameObject;
}
namespace Purchases {
class PurchasesManager;
}
class Controller;

// The menu backdrop at the start of the road: the selected vehicle staged before the bank,
// the chase camera drifting slowly toward it and away, its head lights blinking, the ambient
// effects hanging before the camera; and the animations of the run intro: the camera's clip
// "Ini", the bank doors and officers, the chasing car coming in behind the vehicle and the
// vehicle's race animation.
class MainMenuSceneController : public engine::Behaviour {
    BV_COMPONENT(MainMenuSceneController)
public:
    // The tag of a vehicle's animation object whose idle and race clips the menu plays.
    static constexpr const char* kIdleAnimTag = "IdleAnimIni";

    static MainMenuSceneController* instance;
    static MainMenuSceneController* Instance() { return instance; }

    float vehicleInitialPositionZ = 0.0f;
    glm::vec3 cameraRotation{0.0f};
    float cameraInitialZ = 0.0f;
    float cameraInitialDistanceToVehicles = 5.0f;
    float cameraMaxDistanceToVehicles = 6.0f;
    float cameraMinDistanceToVehicles = 4.0f;
    float cameraHeight = 2.0f;
    engine::AnimationClip vehicleMainMenuAnimation;
    // The clip name a vehicle model tagged "IdleAnimIni" races with.
    engine::AnimationClip vehicleRaceAnimation;
    engine::GameObject* sidewalksBehind = nullptr;
    engine::GameObject* buildingsBehind = nullptr;
    engine::GameObject* skinMainMenu = nullptr;
    std::vector<engine::Animation*> bankDoors;
    std::vector<engine::Animation*> bankPolices;
    bool anim = false;
    bool enemyAnim = false;
    float cameraCurrentDistanceToVehicle = 0.0f;
    float cameraCurrentZ = 0.0f;
    bool cameraIsGettingCloser = false;
    float cameraUpdateTime = 0.0f;
    bool cameraSpring = true;
    bool lightsMainMenu = true;
    bool headLightsOn = false;
    float headLightsTime = 0.0f;
    Purchases::PurchasesManager* purchasesManager = nullptr;
    glm::vec3 playerInitialPosition{0.0f};

    const engine::AnimationClip& VehicleRaceAnimation() const { return vehicleRaceAnimation; }
    const engine::AnimationClip& VehicleMainMenuAnimation() const { return vehicleMainMenuAnimation; }
    bool IsAnimation() const { return anim; }
    bool IsEnemyAnimation() const { return enemyAnim; }

    void StartAnimation();
    void StartEnemyAnimation();
    void EndEnemyAnimation() { enemyAnim = false; }
    void EndAnimation();
    void DisableSkinDommy() {}
    void InitSkinDommy() {}
    void AnimationRace(int carIndex);
    // Drift and blink on again, the camera back at its start, the bank at its first frame.
    void InitMainMenuScene();
    // Stages catalogue vehicle i alone; an index outside the catalogue is refused with a log line.
    void InitVehicle(int i);
    void TurnSelectedVehicleLightsOn();
    void EnablePilot();
    void DisablePilot();
    glm::quat GetIniPlayerRot() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Min above max distance would leave the drift stuck at one end.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    // Null while the selection names no staged model.
    Controller* SelectedVehicleController() const;
    engine::GameObject* SelectedVehicle() const;
    static engine::Animation* CameraClips();
    // The per-frame drift step: 0.0005 over the device profile's pixel size.
    static float DriftStep();
    void DriftCamera();
    void PlaceCamera() const;
    void BlinkHeadLights();
    void PlaceAmbientEffects() const;
    engine::Task AmbientEffects();
    static void StageIdleAnimation(engine::GameObject& model, const engine::AnimationClip& clip);
};
