/*
 * Alternates between a sweep, which eases the object from its recorded rest position toward an
 * offset target, and a timed rest. The isMoving flag picks the phase, and finishTime marks where
 * the rest began.
 */
#include "game/ui/GUIShineAnimation.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GUIShineAnimation::Awake() {
    myTr = transform();
    initPosition = myTr->localPosition();
}

void GUIShineAnimation::Update() {
    const float now = engine::Time::timeSinceLevelLoad();
    if (!isMoving) {
        if (now < finishTime + static_cast<float>(disabledTime)) return;
        myTr->SetLocalPosition(initPosition);
        isMoving = true;
    }
    const glm::vec3 target = initPosition + displacement;
    const glm::vec3 position = myTr->localPosition();
    // Only x ends the sweep. Each frame closes a share of the remaining gap, so the motion slows
    // near the target and the half-unit margin is what finishes it.
    if (position.x < target.x - 0.5f) {
        myTr->SetLocalPosition(glm::mix(position, target, engine::Time::deltaTime() * displacementSpeed));
    } else {
        isMoving = false;
        finishTime = now;
    }
}

BV_REFLECT(GUIShineAnimation, engine::Behaviour, BV_FIELD(GUIShineAnimation, disabledTime),
           BV_FIELD(GUIShineAnimation, displacement), BV_FIELD(GUIShineAnimation, displacementSpeed))
