#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Where input comes from: the window (SDL) or a script in tests.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that happened since the previous poll, oldest first.
    // `now` is the game time of the frame being started.
    virtual void Poll(double now, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
