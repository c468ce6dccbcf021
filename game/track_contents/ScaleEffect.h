#pragma once

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// A prop that swells and shrinks between its start scale and maximunScale by two curves.
// Only the x axis is compared with the limits.
class ScaleEffect : public engine::Behaviour {
    BV_COMPONENT(ScaleEffect)
public:
    engine::AnimationCurve scaleUpFactor;
    engine::AnimationCurve scaleDownFactor;
    glm::vec3 maximunScale{1.2f};
    glm::vec3 minimunScale{1.0f};
    float timeScaling = 0.0f;
    bool scalingUp = true;

    void Start() override;
    void Update() override;
};
