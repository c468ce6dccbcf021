#pragma once

#include <bitset>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Held, pressed-this-frame and released-this-frame state of every key. A key changes
// at most once a frame, so a press and release reported together still give one
// frame of "down" and one of "up".
class KeyTracker {
public:
    // Key events and Cancel (which releases every held key); other types are ignored.
    void Push(const InputEvent& e);
    void Advance();

    bool held(KeyCode key) const { return held_.test(Index(key)); }
    bool pressed(KeyCode key) const { return pressed_.test(Index(key)); }
    bool released(KeyCode key) const { return released_.test(Index(key)); }
    bool anyHeld() const { return held_.any(); }
    bool anyPressed() const { return pressed_.any(); }
    std::size_t heldCount() const { return held_.count(); }
    std::size_t pressedCount() const { return pressed_.count(); }

private:
    using Keys = std::bitset<kKeyCodeCount>;
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key) % kKeyCodeCount; }
    // False when the key already changed this frame.
    bool Apply(const InputEvent& e, Keys& changed);

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> waiting_;
    Keys held_, pressed_, released_;
};

}  // namespace engine
