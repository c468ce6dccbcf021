/*
 * Tests, grows and transforms axis-aligned boxes by comparing centre distances with half-sizes;
 * touching counts as inside.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

// A default Bounds is a point at the origin, not an empty box, so growing one always keeps the
// origin inside.
void Bounds::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Each world half-axis is the sum of the absolute contributions of the local ones.
    const glm::mat3 linear(m);
    // Half-sizes of 0.5 turned 45 degrees about z become about 0.707 in x and y.
    glm::vec3 e{0.0f};
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(linear[axis]) * extents[axis];
    return {glm::vec3(m * glm::vec4(center, 1.0f)), e};
}

}  // namespace engine
