#pragma once

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// What the player is doing this frame, read by game code. Everything reads as idle
// when no input system is running.
class Input {
public:
    static int touchCount();
    // A default touch for an index out of range.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Pixels, origin bottom-left; z is always 0.
    static glm::vec3 mousePosition();
    // 0 left (also the touch), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine
