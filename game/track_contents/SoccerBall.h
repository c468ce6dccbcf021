#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Collision;
class Rigidbody;
class Transform;
}  // namespace engine

// A ball resting beside the road that is kicked across it as the player's car comes within
// reach behind it, and bounces off when the car hits it (a solid contact only).
class SoccerBall : public engine::Behaviour {
    BV_COMPONENT(SoccerBall)
public:
    float distanceToPlayerForThrowing = 25.0f;
    glm::vec3 force{0.0f};
    engine::Transform* startPosition = nullptr;
    engine::Rigidbody* rb = nullptr;
    bool throwed = false;

    void throwBall();
    void reset();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
