#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The chase camera. During a race it follows the player's car from a fixed offset;
// when a race starts it first glides from wherever the menu left it into that offset.
class CameraFollow : public engine::Behaviour {
    BV_COMPONENT(CameraFollow)
public:
    static CameraFollow* instace;
    static CameraFollow* Instance() { return instace; }

    // The camera counts as looking forward from this alignment with the road on.
    static constexpr float kLookingForwardDot = 0.85f;

    engine::Handle<engine::Transform> target;
    float angle = 15.0f;  // pitch in degrees
    float distanceDefault = 0.0f;
    float distanceSmall = 0.0f;
    float distance = 0.0f;
    float height = 2.5f;
    float sprintFOV = 70.0f;
    float normalFOV = 60.0f;
    bool start = true;
    float tx = 0.0f;
    float ty = 0.0f;
    glm::vec3 targetPosAnt{0.0f};
    glm::vec3 posCamera{0.0f};
    bool shake = false;
    float countShake = 0.0f;

    // Starts the opening glide toward `newTarget`.
    void Init(engine::Transform* newTarget);
    void Reset();
    void ActiveShake();
    float TargetDistance() const { return distance; }
    void SetTargetDistance(float value) { distance = value; }
    bool IsLookingForward() const;
    // Whether a camera pitched by `pitchDegrees` ever counts as looking forward.
    static bool CanLookForward(float pitchDegrees);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Glide(const glm::vec3& followPosition, float targetZ);
    void Follow(const glm::vec3& targetPosition, float dt);
    void SetFieldOfView(float degrees);
};
