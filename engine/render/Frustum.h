#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a camera's view volume, taken from its view-projection matrix.
// Each plane is (normal, d) with the inside where dot(normal, p) + d >= 0.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    bool Intersects(const Bounds& box) const;
    bool Contains(const glm::vec3& point) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
