#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animation;
}
class Controller;

// The menu backdrop at the start of the road, and the animations of the run intro: the
// camera's clip "Ini", the bank doors and police, the chasing car coming in behind the
// selected vehicle and the vehicle's race animation. The menu's idle drift, blink and
// vehicle staging come with the menu.
class MainMenuSceneController : public engine::Behaviour {
    BV_COMPONENT(MainMenuSceneController)
public:
    static MainMenuSceneController* instance;
    static MainMenuSceneController* Instance() { return instance; }

    // The clip name a vehicle model tagged "IdleAnimIni" races with.
    engine::AnimationClip vehicleRaceAnimation;
    std::vector<engine::Animation*> bankDoors;
    std::vector<engine::Animation*> bankPolices;
    bool anim = false;
    bool enemyAnim = false;

    const engine::AnimationClip& VehicleRaceAnimation() const { return vehicleRaceAnimation; }
    bool IsAnimation() const { return anim; }
    bool IsEnemyAnimation() const { return enemyAnim; }

    void StartAnimation();
    void StartEnemyAnimation();
    void EndEnemyAnimation() { enemyAnim = false; }
    void EndAnimation();
    void DisableSkinDommy() {}
    void AnimationRace(int carIndex);
    // The menu's look for the home panel; the idle drift and ambient effects come with the menu.
    void InitMainMenuScene() {}
    // Shows vehicle i's model where the menu stages it and hides the one staged before.
    void InitVehicle(int i);
    void TurnSelectedVehicleLightsOn();
    void EnablePilot();
    void DisablePilot();

    void Awake() override;
    void OnDestroy() override;

private:
    static Controller* SelectedVehicleController();
    engine::Handle<engine::GameObject> stagedVehicle;
    static engine::Animation* CameraClips();
};
