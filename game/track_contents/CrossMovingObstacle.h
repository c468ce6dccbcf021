#pragma once

#include <glm/glm.hpp>

#include "engine/data/Reflect.h"
#include "game/track_contents/ObstacleType.h"

namespace engine {
class Collider;
class LoadContext;
}  // namespace engine

class Building;

// A car of a crossing block that drives across the road along its own forward axis, at a
// speed that grows with the run's, and wraps round to the back of the block's queue once off
// the road. While the player's car or a police car is near the crossing it brakes and stops at
// the lane border the block chose for its direction, or behind the car ahead. A crash halts it
// for good; the block's other cars then halt at their next stopping place. A thrown object in its
// way is knocked aside. Its moves are distances per frame.
class CrossMovingObstacle : public ObstacleType {
    BV_COMPONENT(CrossMovingObstacle)
public:
    // How close a car's front must be to a border to stand on it.
    static constexpr float kStopSlack = 0.05f;
    // The distance answered when there is no place to stop ahead.
    static constexpr float kFar = 1000.0f;

    bool crossMovingItem = false;
    bool crossStopped = false;
    float crossRightLimit = 8.0f;
    float crossLeftLimit = -15.0f;
    glm::vec3 iniBrake{0.0f};
    float iniBrakeDist = 0.0f;  // 0: not braking
    Building* crossRoad = nullptr;  // the parent block, which owns the car

    void SetItemType() override { itemType = TypeItem::Cross_Moving_Obstacle; }
    void ItemGet(Controller* car) override;
    // Parks the car out of sight but leaves it in its block.
    void HideObj() override;
    void Enable() override;
    void Disable() override;

    // Replaces the base step: the drive, then the thrown copy.
    void Update() override;
    void ResetCrossMovingItem();
    void RestartCrossMovingItem();
    void UseCrossMovingItem();

    // Whether the car stands where it may stop; `dist` gets the distance to the next place to stop.
    bool IsPositionToStop(float& dist);
    // Whether the player's car or a running police car is near the crossing; the first random
    // police car found near is told to stop at this crossing.
    bool CharacterNearCross(float beforeDistZ, float afterDistZ);
    bool CharacterNearCrossCondition(Controller* ch, const glm::vec3& myMax, const glm::vec3& myMin,
                                     float beforeDistZ, float afterDistZ) const;
    // The car ahead in its direction is less than a lane width before its bumper.
    bool CrossItemNear() const;
    bool CrossCarOutOfRight() const;
    bool CrossCarOutOfLeft() const;
    float GetCrossLeftPos() const;
    float GetCrossRightPos() const;
    // From the car's position to its front bumper, along its heading; 0 heading neither way.
    float GetCrossItemLong() const;
    glm::vec3 GetCrossItemFront() const;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A crossing car sits under a crossing block; alone in its file it is the template the blocks place.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void Drive();
    void Crash();
    bool HeadingRight() const;
    bool HeadingLeft() const;
    // Heading along the block's own right axis, respectively against it.
    bool HeadingBlockRight() const;
    bool HeadingBlockLeft() const;
    void SetLocalX(float x);
    // Whether a crash candidate is a random police car too far ahead of the player to crash.
    bool FarAheadPolice(const engine::GameObject& candidate) const;
};
