#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace testing_support {

// What a recording has written so far; kept by its owner, so it outlives the run's input system.
struct RecordedScript {
    std::vector<std::string> lines;
    std::string note;  // ends the next action's line as a comment
    long frame = 0;    // polls so far: the frame the next poll is
};

// Passes another source's events on and writes each press-to-release as an input-script line
// ("FRAME tap X Y" or "FRAME swipe X Y X Y FRAMES"), frames counted in polls as the program's
// `--input-script` counts them.
class RecordingInput final : public engine::InputSource {
public:
    RecordingInput(std::unique_ptr<engine::InputSource> inner, RecordedScript& script)
        : inner_(std::move(inner)), script_(&script) {}

    void Poll(double now, std::vector<engine::InputEvent>& out) override;

private:
    void Released(glm::vec2 at);

    std::unique_ptr<engine::InputSource> inner_;
    RecordedScript* script_;
    long pressFrame_ = 0;
    glm::vec2 pressedAt_{0.0f};
};

}  // namespace testing_support
