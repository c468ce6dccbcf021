/*
 * Turns SDL's events into the engine's input events. Poll drains SDL's queue, and each event goes
 * to the window first and then to Translate, which appends at most one input event or drops it.
 * The left button becomes a pointer press or release, while the right and middle buttons travel as
 * keys. Losing window focus becomes a Cancel.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/platform/Window.h"

namespace engine {

namespace {

// SDL stamps events in milliseconds and InputEvent::time is in seconds: 2500 becomes 2.5.
constexpr double kMillisecond = 0.001;

// Relies on the function keys being numbered in a row in both SDL and KeyCode: F5 is 4 steps after
// F1 in each.
KeyCode Offset(KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); }

}  // namespace

KeyCode SdlInputSource::ToKeyCode(int k) {
    // Printable keys, Return, Escape, Backspace, Tab and Delete share their character codes.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE || k == SDLK_RETURN ||
        k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_DELETE)
        return static_cast<KeyCode>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
    // SDL builds the codes of these keys from scancodes with a high bit set, so they are mapped by
    // hand instead of cast.
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) const {
    InputEvent in;
    in.time = e.common.timestamp * kMillisecond;
    auto pointerAt = [&](int x, int y) { in.position = window_.ToPixels(x, y); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            in.type = InputEvent::Type::PointerMove;
            pointerAt(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            pointerAt(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT) {
                in.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
                break;
            }
            // Other buttons, such as the side ones, have no key here and are dropped.
            if (e.button.button != SDL_BUTTON_RIGHT && e.button.button != SDL_BUTTON_MIDDLE) return;
            in.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            in.key = e.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            in.key = ToKeyCode(e.key.keysym.sym);
            // SDL repeats key-down while a key is held; only the first is passed on.
            if (in.key == KeyCode::None || e.key.repeat) return;
            in.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            in.type = InputEvent::Type::Cancel;
            break;
        default: return;
    }
    out.push_back(in);
}

// The frame time is not used: events keep SDL's own timestamps, so the time between two presses
// does not depend on when frames start.
void SdlInputSource::Poll(double, std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window gets every event, including those Translate drops, and has handled it before
        // ToPixels is asked to convert a position.
        window_.HandleEvent(e);
        Translate(e, out);
    }
}

}  // namespace engine
