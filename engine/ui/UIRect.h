#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in UI units, y up.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return width() <= 0.0f || height() <= 0.0f; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Shrunk by `by` on every side, never past its centre.
    UIRect Inset(float by) const {
        const glm::vec2 d = glm::min(glm::vec2(by), size() * 0.5f);
        return {min + d, max - d};
    }
    // The common part; empty when they do not meet.
    UIRect Intersect(const UIRect& other) const {
        const glm::vec2 lo = glm::max(min, other.min);
        return {lo, glm::max(lo, glm::min(max, other.max))};
    }
};

}  // namespace engine
