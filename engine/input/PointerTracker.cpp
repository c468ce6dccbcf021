/*
 * Turns queued pointer events into one touch per frame. Push stores them; Advance applies them in
 * order through Apply and stops at the first that would press or release after the touch already
 * changed, leaving it and what follows for the next call. Begin starts a fresh touch, and CountTap
 * compares its press with the previous one. Advance then derives the delta and the final phase
 * from the position it last reported.
 */
#include "engine/input/PointerTracker.h"

namespace engine {

void PointerTracker::Push(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::Cancel: queue_.push_back(e); break;
        default: break;
    }
}

int PointerTracker::CountTap(const InputEvent& e) {
    const bool close = hasLastPress_ && e.time - lastPressTime_ <= kTapInterval &&
                       glm::distance(e.position, lastPressPosition_) <= kTapRadius;
    // The gap runs from the previous press, not the first of the series: presses at 1.0, 1.25 and
    // 1.5 seconds in one spot count 1, 2, 3, and one at 2.0 starts again at 1.
    lastTapCount_ = close ? lastTapCount_ + 1 : 1;
    hasLastPress_ = true;
    lastPressTime_ = e.time;
    lastPressPosition_ = e.position;
    return lastTapCount_;
}

void PointerTracker::Begin(const InputEvent& e) {
    down_ = true;
    touch_ = Touch{};
    touch_.fingerId = fingerId_;
    touch_.phase = TouchPhase::Began;
    touch_.position = e.position;
    touch_.tapCount = CountTap(e);
    framePosition_ = e.position;
}

bool PointerTracker::Apply(const InputEvent& e, bool changedThisFrame) {
    switch (e.type) {
        case InputEvent::Type::PointerMove:
            position_ = e.position;
            if (down_) touch_.position = e.position;
            return true;
        case InputEvent::Type::PointerDown:
            if (down_) return true;  // a second press without a release: keep the touch
            if (changedThisFrame) return false;
            position_ = e.position;
            Begin(e);
            return true;
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::Cancel:
            if (!down_) return true;
            if (changedThisFrame) return false;
            down_ = false;
            // A Cancel is not a pointer event and brings no position, so the last one stays.
            if (e.type == InputEvent::Type::PointerUp) position_ = touch_.position = e.position;
            touch_.phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default: return true;
    }
}

void PointerTracker::Advance(double now) {
    const bool wasDown = down_;
    if (down_) touch_.phase = TouchPhase::Stationary;  // until an event says otherwise
    bool changed = false;
    std::size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const bool wasPressed = down_;
        if (!Apply(queue_[used], changed)) break;
        changed = changed || wasPressed != down_;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));

    // The frame of a release still has a touch, so its Ended or Canceled phase can be read; a
    // following Advance without a new press finds both flags false.
    hasTouch_ = down_ || wasDown;
    if (!hasTouch_) return;
    const bool began = touch_.phase == TouchPhase::Began;
    touch_.deltaPosition = began ? glm::vec2(0.0f) : touch_.position - framePosition_;
    touch_.deltaTime = began ? 0.0f : static_cast<float>(now - lastReportTime_);
    if (touch_.phase == TouchPhase::Stationary && touch_.deltaPosition != glm::vec2(0.0f))
        touch_.phase = TouchPhase::Moved;
    framePosition_ = touch_.position;
    lastReportTime_ = now;
}

}  // namespace engine
