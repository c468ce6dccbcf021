#pragma once

namespace engine {

class InputSystem;

// Gets the first look at each frame's input, right after the poll and before anything
// else of the frame runs (the UI's event system). It may take the touch and the back key
// away from game code: InputSystem::TakePointer, InputSystem::TakeBackKey.
class InputRouter {
public:
    virtual ~InputRouter() = default;
    virtual void Route(InputSystem& input) = 0;
};

}  // namespace engine
