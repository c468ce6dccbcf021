#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::Schedule(long frame, InputEvent::Type type, glm::vec2 position, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.key = key;
    // Keep frame order; events of one frame stay in the order they were scheduled.
    auto at = std::upper_bound(script_.begin(), script_.end(), frame,
                               [](long f, const Scheduled& s) { return f < s.frame; });
    script_.insert(at, {frame, e});
}

ScriptedInputSource& ScriptedInputSource::Tap(glm::vec2 position) { return Hold(position, 1); }

ScriptedInputSource& ScriptedInputSource::Hold(glm::vec2 position, int frames) {
    return Swipe(position, position, frames);
}

ScriptedInputSource& ScriptedInputSource::Swipe(glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    const long start = StartFrame();
    Schedule(start, InputEvent::Type::PointerDown, from);
    for (int i = 1; i < frames; ++i) {
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        if (from != to) Schedule(start + i, InputEvent::Type::PointerMove, p);
    }
    Schedule(start + frames, InputEvent::Type::PointerUp, to);
    cursor_ = start + frames + 1;
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PressKey(KeyCode key, int frames) {
    frames = std::max(frames, 1);
    const long start = StartFrame();
    Schedule(start, InputEvent::Type::KeyDown, {}, key);
    Schedule(start + frames, InputEvent::Type::KeyUp, {}, key);
    cursor_ = start + frames + 1;
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Wait(int frames) {
    cursor_ = StartFrame() + std::max(frames, 0);
    return *this;
}

void ScriptedInputSource::Poll(double now, std::vector<InputEvent>& out) {
    std::size_t due = 0;
    while (due < script_.size() && script_[due].frame <= polled_) {
        InputEvent e = script_[due].event;
        e.time = now;
        out.push_back(e);
        ++due;
    }
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(due));
    ++polled_;
}

}  // namespace engine
