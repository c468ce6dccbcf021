#pragma once

#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/track_contents/ObstacleType.h"

namespace engine {
class AudioSource;
class Collider;
class LoadContext;
}  // namespace engine

// An obstacle that drives along its lane once the race is on, at a speed drawn between 1.5
// and speedMove (whose sign gives the direction along its own forward axis), with its
// movement clip, wheels and engine sound on. Touching another obstacle, the player's car, the
// chasing police car, a random police car that may crash into it, or a car in crash physics
// stops it for good; so does the end of the race. Stopped, it is an ordinary obstacle. A thrown
// object in its way is knocked aside, and it drives on.
class MovingObstacle : public ObstacleType {
    BV_COMPONENT(MovingObstacle)
public:
    // The slowest speed drawn, in units per second.
    static constexpr float kMinSpeed = 1.5f;

    bool movingItem = false;
    float randSpeed = 0.0f;  // units per second along its forward axis; negative drives backwards

    void SetItemType() override { itemType = TypeItem::Moving_Obstacle; }
    void ItemGet(Controller* car) override;
    void Enable() override;
    void Disable() override;

    // Replaces the base step: the thrown copy, the drive, then the lights.
    void Update() override;
    void ResetMovingItem();
    void MovingItem();

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A moving obstacle needs a rigid body (its trigger meets the obstacles standing still) and
    // the audio source of its engine sound.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    // Waits for the race, then draws the speed and drives.
    engine::Task UseMovingItem();
    void SetEngineSound(bool on);
};
