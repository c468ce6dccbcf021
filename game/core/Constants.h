#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The shared fallback values: a zero vector, a unit scale and no rotation, assigned or
// returned wherever one of them stands for "nothing".
class Constants {
public:
    static const glm::vec3 VectorZero;
    static const glm::vec3 VectorOne;
    static const glm::quat RotationZero;
};
