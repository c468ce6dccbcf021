#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Spins one wheel (or any part) about its local x axis. It acts on every second frame
// only, and while a race has a player's car only near that car and the road, so the
// dozens of wheels on the road cost little.
class WheelRotation : public engine::Behaviour {
    BV_COMPONENT(WheelRotation)
public:
    // Wheels farther than this along the road from the player's car stand still.
    static constexpr float kNearPlayerZ = 25.0f;
    // Wheels farther than this beyond the outer lanes' edges stand still.
    static constexpr float kBesideRoadX = 3.0f;

    float t = 0.0f;        // phase of the turn, 0 to 1
    float tSpeed = 0.07f;  // phase gained per acting frame at speed factor 1
    float speedFactor = 1.0f;
    bool rotate = false;
    float updateCount = 0.0f;

    // speed: signed, its sign gives the direction of the turn.
    void EnableRotation(float speed);
    // The wheel keeps the angle it has.
    void DisableRotation();
    float GetSpeed() const { return speedFactor; }

    void Update() override;

private:
    bool NearPlayerAndRoad() const;
};
