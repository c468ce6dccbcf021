/*
 * Pushes key events into a KeyTracker and checks what it reports after each Advance. Events are
 * queued with Push, and one Advance makes one frame, in which a key changes state at most once. A
 * second change of the same key waits for the next frame, while other keys are not held back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/KeyTracker.h"

using engine::InputEvent;
using engine::KeyCode;

namespace {

InputEvent Key(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    return e;
}

// Carries no key: it concerns whatever is held, as the focus row of the table shows.
InputEvent Cancel() {
    InputEvent e;
    e.type = InputEvent::Type::Cancel;
    return e;
}

// Held / pressed this frame / released this frame of one key.
struct State {
    bool held, pressed, released;
    bool operator==(const State&) const = default;
};

State Of(const engine::KeyTracker& t, KeyCode k) { return {t.held(k), t.pressed(k), t.released(k)}; }

// One script of events. The lists frames and space must be equally long, since the test reads
// space by the index of the frame.
struct Sequence {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;
    std::vector<State> space;  // the state of Space after each frame
};

// In the second row both events arrive before frame 0. That frame reports held and pressed, frame
// 1 applies the waiting release, and frame 2 is idle, so a fast tap is still seen.
const Sequence kSequences[] = {
    {"press, hold, release",
     {{Key(KeyCode::Space, true)}, {}, {Key(KeyCode::Space, false)}, {}},
     {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
    {"press and release in one frame give one frame down and one up",
     {{Key(KeyCode::Space, true), Key(KeyCode::Space, false)}, {}, {}},
     {{true, true, false}, {false, false, true}, {false, false, false}}},
    {"auto-repeat presses are not new presses",
     {{Key(KeyCode::Space, true)}, {Key(KeyCode::Space, true)}},
     {{true, true, false}, {true, false, false}}},
    {"a release without a press is nothing",
     {{Key(KeyCode::Space, false)}},
     {{false, false, false}}},
    {"losing focus releases held keys",
     {{Key(KeyCode::Space, true)}, {Cancel()}, {}},
     {{true, true, false}, {false, false, true}, {false, false, false}}},
};

TEST(KeyTrackerTest, KeysChangeAtMostOnceAFrame) {
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.what);
        engine::KeyTracker keys;
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            for (const InputEvent& e : s.frames[f]) keys.Push(e);
            // Called once after all events of the frame are pushed, even when there are none,
            // because this is what ends the pressed and released states of the frame before.
            keys.Advance();
            EXPECT_EQ(Of(keys, KeyCode::Space), s.space[f]) << "frame " << f;
        }
    }
}

TEST(KeyTrackerTest, AWaitingKeyDoesNotHoldUpOtherKeys) {
    engine::KeyTracker keys;
    // A's release has to wait for the second frame, but D's press, queued behind it, must still
    // take effect in the first.
    for (const InputEvent& e : {Key(KeyCode::A, true), Key(KeyCode::A, false), Key(KeyCode::D, true)}) keys.Push(e);
    keys.Advance();
    EXPECT_TRUE(keys.pressed(KeyCode::A));
    EXPECT_TRUE(keys.pressed(KeyCode::D));
    EXPECT_TRUE(keys.anyPressed());
    keys.Advance();
    EXPECT_TRUE(keys.released(KeyCode::A));
    EXPECT_TRUE(keys.held(KeyCode::D));
    EXPECT_TRUE(keys.anyHeld());
    // D is still held, but its press belongs to the frame before.
    EXPECT_FALSE(keys.anyPressed());
}

}  // namespace
