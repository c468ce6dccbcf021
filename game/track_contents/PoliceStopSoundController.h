#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The warning "PoliceStopAdvice" when enough police cars are close to the player, at most
// once per interval. The interval restarts when the condition holds even with sound off.
class PoliceStopSoundController : public engine::Behaviour {
    BV_COMPONENT(PoliceStopSoundController)
public:
    float minimunTimeBetweenStopSounds = 10.0f;
    int minimunNumberOfEnemiesForReproducingSound = 2;
    float maximunDistanceToPlayer = 30.0f;
    float timeSinceLastStopSound = 0.0f;

    bool areMoreThanMinimunNumberOfEnemies() const;

    void Start() override;
    void FixedUpdate() override;
};
