#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputSystem* System() { return InputSystem::Current(); }

KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool ValidButton(int button) { return button >= 0 && button <= 2; }

}  // namespace

int Input::touchCount() { return System() && System()->pointer().hasTouch() ? 1 : 0; }

Touch Input::GetTouch(int index) {
    return index >= 0 && index < touchCount() ? System()->pointer().touch() : Touch{};
}

bool Input::GetKey(KeyCode key) { return System() && System()->keys().held(key); }
bool Input::GetKeyDown(KeyCode key) { return System() && System()->keys().pressed(key); }
bool Input::GetKeyUp(KeyCode key) { return System() && System()->keys().released(key); }
bool Input::anyKey() { return System() && System()->keys().anyHeld(); }
bool Input::anyKeyDown() { return System() && System()->keys().anyPressed(); }

glm::vec3 Input::mousePosition() {
    return System() ? glm::vec3(System()->pointer().position(), 0.0f) : glm::vec3(0.0f);
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }

}  // namespace engine
