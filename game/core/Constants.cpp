#include "game/core/Constants.h"

#include "engine/core/Transform.h"

const glm::vec3 Constants::VectorZero{0.0f, 0.0f, 0.0f};
const glm::vec3 Constants::VectorOne{1.0f, 1.0f, 1.0f};
// Spelled through the Euler angles of VectorZero (defined above, so initialised first).
const glm::quat Constants::RotationZero = engine::Transform::EulerToQuat(Constants::VectorZero);
