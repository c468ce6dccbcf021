#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/ObstacleType.h"

// The police barricade across a lane: a nitro sprint smashes it for the police-hit reward,
// otherwise it is a plain obstacle. Listed as active while placed.
class Barricade : public ObstacleType {
    BV_COMPONENT(Barricade)
public:
    void SetItemType() override;
    void Enable() override;
    void Disable() override;
    // Its own step: the lights first, then the thrown copy.
    void Update() override;

    void Start() override;
};
