#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

class LanePosition;
class MovementController;

// Changes its object's lane at random waits: always when off the player's lane, by chance
// when on it. Each decision asks the mover for one lane, so from a side lane the boss heads
// for the middle. Decisions taken during a slide are lost.
class RandomMovementBehaviour : public engine::Behaviour {
    BV_COMPONENT(RandomMovementBehaviour)
public:
    float minimunTimeBetweenLaneChanges = 0.0f;
    float maximunTimeBetweenLaneChanges = 0.0f;
    float changeLaneProbabilityOnPlayersLane = 0.0f;
    MovementController* movementController = nullptr;

    void InitBehaviour();
    void StopBehaviour();

    void Start() override;
    void OnEnable() override;

    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void changeLane();
    void AddNextDecision();
    bool canChangeLane() const;
    bool isOnPlayersLane() const;
    const LanePosition& newTargetLane() const;
};
