/*
 * Scales the speed by the frame time, so the turning rate does not depend on the frame rate: 90
 * degrees per second over 0.02 s gives 1.8 degrees.
 */
#include "game/track_contents/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void AutoRotate::Update() {
    const float degrees = rotationSpeed * engine::Time::deltaTime();
    glm::vec3 turn{0.0f};
    switch (rotationAxis) {
        case Axis::X: turn.x = degrees; break;
        case Axis::Y: turn.y = degrees; break;
        case Axis::Z: turn.z = degrees; break;
        // A number outside the three axes leaves the object still.
        default: return;
    }
    transform()->Rotate(turn, engine::Space::Self);
}

BV_REFLECT(AutoRotate, engine::Behaviour, BV_FIELD(AutoRotate, rotationAxis), BV_FIELD(AutoRotate, rotationSpeed))
