#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animation;
}

// The car on the three-lane road: the player's car, and the base of both police cars.
// Player-only behaviour is chosen by the exact class (typeid == Controller).
//
// Grown so far: the race start and the start wait, the forward drive, lights, pilot and
// animation speed, the power-up flags the run reads and the reset after a save-me.
// Lanes, jumps, ramps, contacts, the death sequence and the power-ups themselves join
// this class later; their state fields and slots go where the comments say.
class Controller : public engine::Behaviour {
    BV_COMPONENT(Controller)
public:
    enum class Position { Middle = 0, Left = 1, Right = 2, Null = 3 };
    enum class DirectionInput { Null = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    // Tuning.
    float speedMove = 5.0f;
    float animationSpeed = 1.0f;
    float headLightsOn = 1.0f;
    float headLightsOff = 0.0f;

    // References set by the vehicle's data.
    std::vector<engine::GameObject*> headLights;
    std::vector<engine::GameObject*> money;
    engine::Animation* policeLights = nullptr;

    // Found at creation: the first direct child tagged "PlayerModel" and the race
    // animation under it.
    engine::Transform* model = nullptr;
    engine::Animation* anim = nullptr;

    // Driving state.
    bool updateAction = false;
    Position positionStand = Position::Middle;
    DirectionInput directInput = DirectionInput::Null;
    bool isJump = false;
    bool isHeadLightsOn = true;
    float headLightsTime = 0.0f;
    float updateLightT = 0.0f;

    // Power-up state.
    float sprintTime = 0.0f;
    float magnetTime = 0.0f;
    float scoreMultiplyTime = 0.0f;
    float jumpTime = 0.0f;
    float boosterTime = 0.0f;
    bool isMultiply = false;
    bool isFullMultiply = false;

    // Overridable operations, in slot order. GetItem joins in front of them with the track
    // items, and EnemyHit between UpdateSpeed and UpdateHeadLights with the car contacts.
    virtual void EnableUpdateAction();
    virtual void UpdateAction();
    virtual void UpdateSpeed();
    virtual void UpdateHeadLights();

    // Player only (exact class): readies the car for a race.
    void InitPlayer();
    void StartRace();
    engine::Task WaitStart();
    void DisableUpdateAction();

    void EnablePhysics();
    void DisablePhysics();
    bool PhysicsEnabled() const;
    // Back at the save-me start in the middle lane, power-ups ended, every task stopped.
    void Reset();
    // Nitro charges not spent in the race go back to the stock.
    void ResetImpulses();
    void EndFullMultiply();

    void TurnPoliceLightsOn();
    void TurnPoliceLightsOff();
    void TurnHeadLightsOn();
    void TurnHeadLightsOff();
    void EnablePilot();
    void DisablePilot();

    // Playback speed of the race animation.
    void Animation(float speed);
    void UpdateAnimationSpeed(float speed);
    float GetAnimationSpeed() const;

    void SetPositionStand(Position position);
    Position GetPositionStand() const;
    float GetCurrentLaneX() const;

    bool IsSprintActive() const;
    bool IsMultiplyActive() const;
    bool IsFullMultiplyActive() const;

    void Awake() override;
    void Update() override;

protected:
    // The forward part of a frame of driving.
    void MoveForward();
    bool IsPlayerCar() const;
    // At most once a second: head lights on by night, off by day.
    void UpdateHeadLightsByNight();
    void SetCarHeight(float y);

private:
    void InitModel();
    engine::Transform* GetModel() const;
    void SetHeadLights(bool on);

    // Stands for the rigid body's kinematic switch until the car has physics.
    bool crashPhysics_ = false;
};
