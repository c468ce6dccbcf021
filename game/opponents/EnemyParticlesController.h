#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {
class LoadContext;
}

// A police car's own effects: the crash burst when it runs into an obstacle, placed in front or
// on the side it hit, and the landing burst after a ramp or a fall off an obstacle. Each stays
// on for the duration of its particle system, read at start.
class EnemyParticlesController : public engine::Behaviour {
    BV_COMPONENT(EnemyParticlesController)
public:
    engine::GameObject* crash = nullptr;
    engine::GameObject* crashText = nullptr;  // may be absent
    engine::GameObject* fallRamp = nullptr;
    glm::vec3 crashFrontPos{0.0f};
    glm::vec3 crashSidePos{0.0f};  // for a crash on the right; mirrored in x for the left
    glm::vec3 crashPosText{0.0f};
    float crashDuration = 0.0f;
    float fallRampDuration = 0.0f;

    // The last two flags are accepted for the callers' sake and not used.
    void EnableCrash(const glm::vec3& obstaclePos, bool isFrontCrash, bool isCrashSideWithCar, bool isNitroActive);
    // An earlier landing's pending switch-off is left to run.
    void EnableFallRamp();
    void DisableAll();

    void Start() override;
    // A car hidden mid-effect must not bring the effect back with it when it is shown again.
    void OnDisable() override;
    // Both effects are shown by the car's crashes and landings and timed by their particles.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void PlaceCrash(const glm::vec3& obstaclePos, bool isFrontCrash);
    engine::Task HideAfter(engine::GameObject* effect, float seconds);

    engine::TaskHandle crashOff_;
};
