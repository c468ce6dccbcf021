#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
InputEvent AsMouseButton(const InputEvent& pointer) {
    InputEvent e = pointer;
    e.type = pointer.type == InputEvent::Type::PointerDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = KeyCode::Mouse0;
    return e;
}
}  // namespace

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)) {
    current_ = this;
}

InputSystem::~InputSystem() {
    if (current_ == this) current_ = nullptr;
}

void InputSystem::BeginFrame() {
    events_.clear();
    if (source_) source_->Poll(Time::timeAsDouble(), events_);
    for (const InputEvent& e : events_) {
        pointer_.Push(e);
        keys_.Push(e);
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp)
            keys_.Push(AsMouseButton(e));
    }
    pointer_.Advance(Time::timeAsDouble());
    keys_.Advance();
}

}  // namespace engine
