#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }

    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const glm::vec3& p);

    // The box that holds this one after `m` (rotation, scale and translation) is applied.
    Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
