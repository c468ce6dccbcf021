#pragma once

#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine {

class Window;

// Input from the window: the left mouse button (or a touch screen, which SDL presents
// as a mouse) is finger 0, the other buttons and the keyboard are keys. It drains SDL's
// event queue each frame and hands window and application events to the window.
class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(Window& window) : window_(window) {}

    void Poll(double now, std::vector<InputEvent>& out) override;

    // SDL's key code as ours; KeyCode::None for keys the game has no name for.
    static KeyCode ToKeyCode(int sdlKey);

private:
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) const;

    Window& window_;
};

}  // namespace engine
