#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"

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
    // The router may still ask this system for its state while it goes.
    router_.reset();
    if (current_ == this) current_ = nullptr;
}

void InputSystem::SetRouter(std::unique_ptr<InputRouter> router) { router_ = std::move(router); }

bool InputSystem::Hides(KeyCode key) const {
    return (key == KeyCode::Mouse0 && pointerTaken_) || (key == KeyCode::Escape && backTaken_);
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

    // A touch belongs to whoever had it at its press, up to its release.
    if (pointer_.hasTouch() && pointer_.touch().phase == TouchPhase::Began) pointerTaken_ = false;
    backTaken_ = false;
    if (router_) router_->Route(*this);
    if (keys_.pressed(KeyCode::Escape) && !backTaken_) Application::NotifyBackKey();
}

}  // namespace engine
