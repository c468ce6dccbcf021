#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns the raw press/move/release events of one pointer (the mouse, or a scripted
// finger) into a touch per frame: Began on the frame of the press, then Moved or
// Stationary, Ended on the frame of the release (Canceled when focus is lost), and no
// touch on the frame after. A press and its release never share a frame: what does
// not fit waits for the next one, so no tap is lost however short.
// A press within kTapInterval seconds and kTapRadius pixels of the previous press
// counts one tap more.
class PointerTracker {
public:
    static constexpr double kTapInterval = 0.3;
    static constexpr float kTapRadius = 40.0f;

    explicit PointerTracker(int fingerId = 0) : fingerId_(fingerId) {}

    // Pointer events and Cancel; other types are ignored.
    void Push(const InputEvent& e);
    // Builds this frame's touch from the queued events; `now` is the frame's time.
    void Advance(double now);

    bool hasTouch() const { return hasTouch_; }
    const Touch& touch() const { return touch_; }
    // Where the pointer is, pressed or not.
    glm::vec2 position() const { return position_; }

private:
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& e, bool changedThisFrame);
    void Begin(const InputEvent& e);
    int CountTap(const InputEvent& e);

    int fingerId_;
    std::vector<InputEvent> queue_;
    Touch touch_;
    bool hasTouch_ = false;
    bool down_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 framePosition_{0.0f};  // touch position reported last frame
    double lastReportTime_ = 0.0;
    bool hasLastPress_ = false;
    double lastPressTime_ = 0.0;
    glm::vec2 lastPressPosition_{0.0f};
    int lastTapCount_ = 0;
};

}  // namespace engine
