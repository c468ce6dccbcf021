#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "game/core/Item.h"
#include "game/track_contents/ThrowClonPool.h"

namespace engine {
class Animation;
class AnimationState;
}

class Controller;
class ControllerEnemyFollow;
class ControllerEnemyRandom;
class Ramp;
class WheelRotation;

// Base of every obstacle a track pattern places. It decides what a contact does, by the exact
// class of the car that touched it: the player's car smashes it with the nitro on, spends a
// shield hit with a shield on, and otherwise takes a front hit (death) or a side hit; the
// chasing police car only drives up ramps; a random police car drives up ramps, is pushed
// aside by a tunnel wall or crashes and stops. It also throws a smashed obstacle's copy away,
// switches its lights by night and runs its movement animation near the player.
//
// Thrown copies come from the ThrowClonPool and go back to it when their time is up.
class ObstacleType : public Item {
    BV_COMPONENT(ObstacleType)
public:
    // Binds the obstacle to one of its two damage operations, for the shield check.
    using PlayerDamagedCallback = std::function<void()>;

    // How far a scripted copy flies per frame: the magnitude over this.
    static constexpr float kScriptedThrowScale = 80.0f;
    // sin 10 degrees: the rise of a scripted copy's arc.
    static constexpr float kArcRise = 0.1736482f;

    int decreaseLife = 0;
    float speedMove = 0.0f;
    float speedMoveAnim = 1.0f;
    bool hitObstacleHide = true;
    std::vector<engine::GameObject*> lights;
    std::string analyticsName;
    float throwTime = 0.0f;
    std::vector<WheelRotation*> wheels;
    engine::Animation* anim = nullptr;
    bool isRamp = false;
    Ramp* ramp = nullptr;
    float updateLightT = 0.0f;
    float distEnemyCrash = 40.0f;
    engine::Handle<engine::GameObject> clon;
    glm::vec3 throwDir{0.0f};
    float throwMag = 0.0f;
    float throwTorque = 0.0f;
    float tParab = 0.0f;

    bool IsRamp() const { return isRamp; }

    void ItemGet(Controller* controller) override;
    void Enable() override;

    // Overridable operations after Item's, in slot order; the per-frame step is Update.
    void Update() override;
    virtual bool HitObstaclePlayer(Controller* player);
    // Whether the obstacle carries a ramp part; the base carries none.
    virtual bool SetIsRamp() { return false; }
    virtual void EnableRampGround() {}
    virtual void DisableRampGround() {}

    void HitObstacleEnemyF(ControllerEnemyFollow* car);
    void HitObstacleEnemyR(ControllerEnemyRandom* car);

    void checkIfPlayerCollisionIsSavedByShield(Controller* player, const PlayerDamagedCallback& playerDamagedCallback);
    void playerDeathByFrontHit();
    void playerDamagedBySideHit();
    void SetDeathParameters(const std::string& hitType);
    void logDead(const std::string& hitType);
    std::string getDeadEventLabel() const;
    void SetAnalyticsName();

    // Geometric tests, shared with the police-car obstacle and the bombs.
    glm::vec3 GetBackObs(Controller* car) const;
    // The zero vector when the car's front stands on the obstacle's back point: no direction.
    glm::vec3 GetHitDir(Controller* car) const;
    bool FrontHit(Controller* car, float dot) const;
    bool AboveHit(Controller* car) const;
    bool enemyIsNotFlyingOverPlayer(Controller* player) const;
    bool enemyRVulnerable(ControllerEnemyRandom* car, Controller* player) const;

    void ThrowClon(Item* it, const glm::vec3& dir, float magnitude, float torque, float timeDestroy, bool clonPhysics);
    void ThrowingClon();

    void UpdateLights();
    void LightsOn();
    void LightsOff();

    void StartAnimation();
    void StopAnimation();
    float GetAnimationSpeed() const;

    void Start() override;

protected:
    // The generator's active-obstacle list, which the cars read ahead: the kinds on the road
    // join it while placed.
    void JoinActiveObstacles();
    void LeaveActiveObstacles();
    // Whether x lies strictly inside the obstacle box's x-range.
    bool InsideX(float x) const;
    // A car over the ramp the obstacle carries drives up it instead of crashing: true when it does.
    bool DrivesUpRamp(Controller& car) const;
    // The copy thrown last, while it is still out of the pool.
    engine::GameObject* FlyingClon() const;
    void ThrowTowardsCamera();

private:
    // The player's contact with the nitro on: the obstacle is smashed, or bounces the car.
    void SmashWithNitro(Controller& player);
    // The player's contact otherwise; true when no shield was on.
    bool HitWithoutNitro(Controller& player);
    void SetLights(bool on);
    // The animation state named like the run's backward clip, else like its forward clip.
    engine::AnimationState* MovementState() const;

    ThrowClonPool::Lease clonLease_;
};
