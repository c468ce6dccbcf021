/*
 * Answers polling questions about keys, touch and mouse from the current InputSystem. Key and
 * touch queries read as idle while there is no system or when the router has taken the input, but
 * mousePosition reports the pointer either way. Mouse buttons are keys here, so their queries go
 * through GetKey and its siblings and get the same filtering.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputSystem* System() { return InputSystem::Current(); }

KeyCode MouseKey(int button) {
    // Relies on the mouse key codes following Mouse0 in order.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool ValidButton(int button) { return button >= 0 && button <= 2; }

// Keys the router took this frame read as idle.
bool Visible(KeyCode key) { return !System()->Hides(key); }

// How many of the keys in `state` (held or pressed) the router hides.
template <class State>
std::size_t HiddenIn(State state) {
    std::size_t n = 0;
    // A hidden key that is not in this list would still count for anyKey and anyKeyDown.
    for (KeyCode key : {KeyCode::Mouse0, KeyCode::Escape}) n += state(key) && !Visible(key) ? 1 : 0;
    return n;
}

}  // namespace

int Input::touchCount() {
    return System() && System()->pointer().hasTouch() && !System()->pointerTaken() ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    // touchCount is 0 or 1 and tests for the system, so only index 0 can reach the pointer.
    return index >= 0 && index < touchCount() ? System()->pointer().touch() : Touch{};
}

// Visible dereferences the system, so the null test must stay first.
bool Input::GetKey(KeyCode key) { return System() && System()->keys().held(key) && Visible(key); }
bool Input::GetKeyDown(KeyCode key) { return System() && System()->keys().pressed(key) && Visible(key); }
bool Input::GetKeyUp(KeyCode key) { return System() && System()->keys().released(key) && Visible(key); }
bool Input::anyKey() {
    if (!System()) return false;
    const KeyTracker& keys = System()->keys();
    // With Mouse0 held but hidden, 1 > 1 is false; a visible key held as well makes it 2 > 1.
    return keys.heldCount() > HiddenIn([&](KeyCode k) { return keys.held(k); });
}
bool Input::anyKeyDown() {
    if (!System()) return false;
    const KeyTracker& keys = System()->keys();
    return keys.pressedCount() > HiddenIn([&](KeyCode k) { return keys.pressed(k); });
}

glm::vec3 Input::mousePosition() {
    return System() ? glm::vec3(System()->pointer().position(), 0.0f) : glm::vec3(0.0f);
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }

}  // namespace engine
