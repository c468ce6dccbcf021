#pragma once

#include <vector>

#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/track_contents/ObstacleType.h"

namespace engine {
class ParticleSystem;
}

// An obstacle that drops onto its lane as the player's car comes near: placed only when the
// race clock's window for falling obstacles allows, it waits 50 units up, falls once the car is
// less than 45 behind it, trailing particles, with a falling sound over its last 20 units, and
// lands with a crash sound, a burst and a decal on the road. Once down it is a plain obstacle.
// It goes on falling while the game is paused, and hangs where it is when the race ends.
class VerticalObstacle : public ObstacleType {
    BV_COMPONENT(VerticalObstacle)
public:
    static constexpr float kWaitHeight = 50.0f;
    static constexpr float kFallDistance = 45.0f;

    engine::GameObject* particlesVerticalFalling = nullptr;
    engine::GameObject* particlesVerticalCrashing = nullptr;
    engine::GameObject* textureVerticalCrashing = nullptr;
    bool verticalMovingItem = false;
    bool fallingParticlesPause = false;
    // The trail's particle systems, built once; a trail object without a system of its own
    // leaves none for itself.
    std::vector<engine::ParticleSystem*> fallingParticles;

    VerticalObstacle();

    void SetItemType() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

    // Whether the race clock lets a falling obstacle be placed now.
    static bool PlacementAllowed();

    engine::Task UseVerticalMovingItem();
    void VerticalMovingItem();
    void ResetVerticalMovingItem() { verticalMovingItem = false; }

    void InitFallingParticles();
    void EnableFallingParticles();
    void DisableFallingParticles();
    void PauseFallingParticles();
    void ResumeFallingParticles();
    void EnableCrashingParticles();
    void DisableCrashingParticles();

    void Start() override;

private:
    void SetChildRenderers(bool enabled);
    void SetTrailEmission(bool on);
    void Land();
};
