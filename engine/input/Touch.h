#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen this frame. Positions are pixels with the origin at the
// bottom-left corner, as on a phone.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    float deltaTime = 0.0f;          // since the previous frame the touch was reported in
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
