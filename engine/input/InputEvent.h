#pragma once

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

// A raw happening reported by an input source; the input system turns the frame's
// events into touches and key states.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        Cancel,  // the window lost focus: the touch is cancelled and every key released
        KeyDown,
        KeyUp,
    };

    Type type = Type::PointerMove;
    glm::vec2 position{0.0f};  // pointer events: pixels, origin bottom-left
    KeyCode key = KeyCode::None;
    double time = 0.0;  // seconds on the source's own clock
};

}  // namespace engine
