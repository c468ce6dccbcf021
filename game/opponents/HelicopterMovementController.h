#pragma once

#include "engine/data/Reflect.h"
#include "game/opponents/MovementController.h"

// The helicopter's mover: half the slide speed, and a bank about the road axis in place of a turn.
class HelicopterMovementController : public MovementController {
    BV_COMPONENT(HelicopterMovementController)
public:
    void Update() override;
    engine::Task changeLane(const LanePosition* targetLane) override;
};
