#pragma once

#include <glm/glm.hpp>

namespace engine {

// A collider's primitive in its object's space: a box of `size` or a sphere of `radius`,
// both around `center`.
struct ColliderShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;

    // The same primitive under an object scale: a sphere takes the largest axis, so it stays a sphere.
    ColliderShape Scaled(const glm::vec3& scale) const {
        const glm::vec3 s = glm::abs(scale);
        return {kind, center * scale, size * s, radius * glm::max(s.x, glm::max(s.y, s.z))};
    }
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
