/*
 * Queues key and focus-loss events, then once a frame turns them into held, pressed and released
 * bits. Push only stores; Advance clears the last frame's edges and runs the queue through Apply,
 * which refuses a second change of a key. Refused events stay queued for the next Advance.
 */
#include "engine/input/KeyTracker.h"

namespace engine {

void KeyTracker::Push(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
        case InputEvent::Type::Cancel: queue_.push_back(e); break;
        default: break;
    }
}

bool KeyTracker::Apply(const InputEvent& e, Keys& changed) {
    if (e.type == InputEvent::Type::Cancel) {
        const Keys releasing = held_ & ~changed;
        released_ |= releasing;
        held_ &= ~releasing;
        changed |= releasing;
        return true;
    }
    const std::size_t i = Index(e.key);
    const bool down = e.type == InputEvent::Type::KeyDown;
    if (held_.test(i) == down) return true;  // auto-repeat, or a release of a key never held
    if (changed.test(i)) return false;
    held_.set(i, down);
    (down ? pressed_ : released_).set(i);
    changed.set(i);
    return true;
}

void KeyTracker::Advance() {
    pressed_.reset();
    released_.reset();
    Keys changed;
    // Events that must wait keep their order; later events of other keys still apply.
    waiting_.clear();
    Keys blocked;
    for (const InputEvent& e : queue_) {
        const bool isKey = e.type != InputEvent::Type::Cancel;
        // Take down, up, down of one key in one frame: the first down applies and the up waits.
        // Unblocked, the second down would find the key still held, pass for an auto-repeat and be
        // lost.
        if ((isKey && blocked.test(Index(e.key))) || !Apply(e, changed)) {
            waiting_.push_back(e);
            if (isKey) blocked.set(Index(e.key));
        }
    }
    queue_.swap(waiting_);
}

}  // namespace engine
