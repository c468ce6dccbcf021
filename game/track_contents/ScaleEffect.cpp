/*
 * Adds or subtracts a curve's value on each update until x meets a limit, then turns round and
 * restarts the curve's clock.
 */
#include "game/track_contents/ScaleEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ScaleEffect::Start() {
    scalingUp = true;
    minimunScale = transform()->localScale();
    timeScaling = 0.0f;
}

void ScaleEffect::Update() {
    timeScaling += engine::Time::deltaTime();
    const glm::vec3 scale = transform()->localScale();
    if (scalingUp) {
        // The limit is tested before the step, so x can pass it: from 1.18 a step of 0.05 gives
        // 1.23, and the next update only turns round.
        if (scale.x >= maximunScale.x) {
            timeScaling = 0.0f;
            scalingUp = false;
        } else {
            transform()->SetLocalScale(scale + glm::vec3(scaleUpFactor.Evaluate(timeScaling)));
        }
    } else if (scale.x <= minimunScale.x) {
        timeScaling = 0.0f;
        scalingUp = true;
    } else {
        transform()->SetLocalScale(scale - glm::vec3(scaleDownFactor.Evaluate(timeScaling)));
    }
}

BV_REFLECT(ScaleEffect, engine::Behaviour, BV_FIELD(ScaleEffect, scaleUpFactor), BV_FIELD(ScaleEffect, scaleDownFactor),
           BV_FIELD(ScaleEffect, maximunScale))
