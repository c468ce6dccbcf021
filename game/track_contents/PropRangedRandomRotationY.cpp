/*
 * Draws a new Y angle at each enabling and sets it in place of the old one, so turns do not add
 * up; X and Z are kept.
 */
#include "game/track_contents/PropRangedRandomRotationY.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void PropRangedRandomRotationY::OnEnable() {
    const glm::vec3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({euler.x, engine::Random::Range(minRotation, maxRotation), euler.z});
}

BV_REFLECT(PropRangedRandomRotationY, engine::Behaviour, BV_FIELD(PropRangedRandomRotationY, maxRotation),
           BV_FIELD(PropRangedRandomRotationY, minRotation))
