/*
 * Forwards another source's events unchanged and turns each release, paired with the latest press,
 * into one script line. The frame number is the count of polls before the current one.
 */
#include "tests/playthrough/RecordingInput.h"

#include <cmath>

#include "engine/input/InputEvent.h"

namespace testing_support {

namespace {

std::string Pixels(glm::vec2 p) {
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

}  // namespace

void RecordingInput::Poll(double now, std::vector<engine::InputEvent>& out) {
    // The vector may already hold events, so only those added by this poll are read.
    const std::size_t first = out.size();
    inner_->Poll(now, out);
    for (std::size_t i = first; i < out.size(); ++i) {
        const engine::InputEvent& e = out[i];
        if (e.type == engine::InputEvent::Type::PointerDown) {
            pressFrame_ = script_->frame;
            pressedAt_ = e.position;
        } else if (e.type == engine::InputEvent::Type::PointerUp) {
            Released(e.position);
        }
    }
    // Raised after the events, so they are stamped with this poll's frame.
    ++script_->frame;
}

void RecordingInput::Released(glm::vec2 at) {
    const long frames = script_->frame - pressFrame_;
    std::string line = std::to_string(pressFrame_);
    // Pressed on frame 5 and released on 6 at one point is a tap; a longer hold becomes a swipe
    // between equal points.
    if (at == pressedAt_ && frames == 1)
        line += " tap " + Pixels(at);
    else
        line += " swipe " + Pixels(pressedAt_) + " " + Pixels(at) + " " + std::to_string(frames);
    if (!script_->note.empty()) line += "   # " + script_->note;
    script_->note.clear();
    script_->lines.push_back(std::move(line));
}

}  // namespace testing_support
