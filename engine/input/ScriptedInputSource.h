#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Input for tests: touches and keys queued frame by frame. Actions run one after the
// other: each starts on the frame after the previous one ended (the next poll for the
// first). Positions are pixels, origin bottom-left.
class ScriptedInputSource final : public InputSource {
public:
    // Press on one frame, release on the next.
    ScriptedInputSource& Tap(glm::vec2 position);
    // Press and keep still for `frames` frames, then release.
    ScriptedInputSource& Hold(glm::vec2 position, int frames);
    // Press at `from`, move in equal steps to reach `to` `frames` frames later and release there.
    ScriptedInputSource& Swipe(glm::vec2 from, glm::vec2 to, int frames);
    // Hold `key` down for `frames` frames, then release it.
    ScriptedInputSource& PressKey(KeyCode key, int frames = 1);
    ScriptedInputSource& Wait(int frames);

    // True once every queued event has been delivered.
    bool finished() const { return script_.empty(); }

    void Poll(double now, std::vector<InputEvent>& out) override;

private:
    struct Scheduled {
        long frame;
        InputEvent event;
    };
    long StartFrame() const { return cursor_ > polled_ ? cursor_ : polled_; }
    void Schedule(long frame, InputEvent::Type type, glm::vec2 position, KeyCode key = KeyCode::None);

    std::vector<Scheduled> script_;  // in frame order
    long polled_ = 0;                // polls so far: the index of the next frame
    long cursor_ = 0;                // first frame free for the next action
};

}  // namespace engine
