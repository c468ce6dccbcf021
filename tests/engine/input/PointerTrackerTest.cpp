/*
 * Drives a PointerTracker with made-up pointer events and checks the single touch it reports each
 * frame. Events are queued with Push, then Advance takes the frame's time and settles the phase,
 * position, delta and tap count. A press and its release are spread over separate frames when they
 * arrive together. Further tests cover the position without a press, the time between reports and
 * the counting of quick taps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/PointerTracker.h"

using engine::InputEvent;
using engine::TouchPhase;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Position and time have defaults because not every event needs them: in these helpers only a
// press carries a time.
InputEvent Ev(InputEvent::Type type, glm::vec2 p = {0, 0}, double time = 0.0) {
    InputEvent e;
    e.type = type;
    e.position = p;
    e.time = time;
    return e;
}
InputEvent Down(glm::vec2 p, double t = 0.0) { return Ev(InputEvent::Type::PointerDown, p, t); }
InputEvent Move(glm::vec2 p) { return Ev(InputEvent::Type::PointerMove, p); }
InputEvent Up(glm::vec2 p) { return Ev(InputEvent::Type::PointerUp, p); }
InputEvent Cancel() { return Ev(InputEvent::Type::Cancel); }

// What one frame should report: no touch, or a touch with this phase, position and delta.
struct Expect {
    // When false, the test skips the remaining fields, so a frame without a touch can be written
    // as {false}.
    bool touch;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};
};

// Both lists need the same length, as the expected entry is read by frame index.
struct Sequence {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;  // events arriving before each frame
    std::vector<Expect> expected;
};

// Moves within a frame are merged: from (10,10), the moves to (15,10) and (20,12) give one Moved
// with delta (10,2), and the release at (25,12) still adds a delta of (5,0). A release followed by
// a new press in one frame reports Ended first and leaves Began to the next frame. A move away and
// back within a frame nets to nothing and is Stationary.
const Sequence kSequences[] = {
    {"press, hold, drag, release",
     {{Down({10, 10})}, {}, {Move({15, 10}), Move({20, 12})}, {Up({25, 12})}, {}},
     {{true, TouchPhase::Began, {10, 10}, {0, 0}},
      {true, TouchPhase::Stationary, {10, 10}, {0, 0}},
      {true, TouchPhase::Moved, {20, 12}, {10, 2}},
      {true, TouchPhase::Ended, {25, 12}, {5, 0}},
      {false}}},
    {"press and release within one frame still give a Began and an Ended",
     {{Down({5, 5}), Up({5, 5})}, {}, {}},
     {{true, TouchPhase::Began, {5, 5}}, {true, TouchPhase::Ended, {5, 5}}, {false}}},
    {"release and a new press within one frame",
     {{Down({1, 1})}, {Up({1, 1}), Down({50, 50})}, {}},
     {{true, TouchPhase::Began, {1, 1}}, {true, TouchPhase::Ended, {1, 1}}, {true, TouchPhase::Began, {50, 50}}}},
    {"losing focus cancels the touch",
     {{Down({3, 3})}, {Cancel()}, {}},
     {{true, TouchPhase::Began, {3, 3}}, {true, TouchPhase::Canceled, {3, 3}}, {false}}},
    {"moving without pressing is no touch",
     {{Move({7, 7})}, {Up({7, 7})}},
     {{false}, {false}}},
    {"a move back to the last position is stationary",
     {{Down({0, 0})}, {Move({4, 4}), Move({0, 0})}},
     {{true, TouchPhase::Began, {0, 0}}, {true, TouchPhase::Stationary, {0, 0}}}},
};

TEST(PointerTrackerTest, FramesReportThePhasesOfThePress) {
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.what);
        engine::PointerTracker tracker;
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            for (const InputEvent& e : s.frames[f]) tracker.Push(e);
            tracker.Advance(static_cast<double>(f) * kFrame);
            const Expect& x = s.expected[f];
            ASSERT_EQ(tracker.hasTouch(), x.touch);
            // Skips touch() in a frame that has no touch to describe.
            if (!x.touch) continue;
            EXPECT_EQ(tracker.touch().phase, x.phase);
            EXPECT_EQ(tracker.touch().position, x.position);
            EXPECT_EQ(tracker.touch().deltaPosition, x.delta);
            EXPECT_EQ(tracker.touch().fingerId, 0);
        }
    }
}

TEST(PointerTrackerTest, TheMousePositionFollowsEveryMove) {
    // No press is made: the position is tracked even while hasTouch would be false.
    engine::PointerTracker tracker;
    tracker.Push(Move({30, 40}));
    tracker.Advance(0.0);
    EXPECT_EQ(tracker.position(), glm::vec2(30, 40));
}

TEST(PointerTrackerTest, DeltaTimeIsTheTimeSinceTheLastReport) {
    engine::PointerTracker tracker;
    tracker.Push(Down({0, 0}));
    tracker.Advance(1.0);
    // A press has no earlier report to measure from, so its first delta time is 0; the next is
    // 1.25 - 1.0 = 0.25.
    EXPECT_FLOAT_EQ(tracker.touch().deltaTime, 0.0f);
    tracker.Advance(1.25);
    EXPECT_FLOAT_EQ(tracker.touch().deltaTime, 0.25f);
}

TEST(PointerTrackerTest, QuickNearbyPressesCountUpTheTaps) {
    // The tap count is expected both on the frame of the press and on that of its release.
    struct Press {
        double time;
        glm::vec2 position;
        int tapCount;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    // A press counts on when it is close to the one before in both time and place. Gaps of 0.25 s
    // and 35 pixels pass, while 0.31 s or 41 pixels start again at 1. In the fifth case the third
    // press lies 70 from the first but 35 from the second, so it is tap 3. In the last, the pause
    // from 0.2 to 0.9 resets the count and the press at 1.0 makes it 2.
    const Case cases[] = {
        {"double tap", {{0.0, {100, 100}, 1}, {0.2, {110, 100}, 2}}},
        {"triple tap", {{0.0, {100, 100}, 1}, {0.25, {100, 100}, 2}, {0.5, {100, 120}, 3}}},
        {"too slow", {{0.0, {100, 100}, 1}, {0.31, {100, 100}, 1}}},
        {"too far", {{0.0, {100, 100}, 1}, {0.1, {141, 100}, 1}}},
        {"counted from the previous press, not the first", {{0.0, {0, 0}, 1}, {0.2, {35, 0}, 2}, {0.4, {70, 0}, 3}}},
        {"a slow press starts again", {{0.0, {0, 0}, 1}, {0.2, {0, 0}, 2}, {0.9, {0, 0}, 1}, {1.0, {0, 0}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PointerTracker tracker;
        for (const Press& p : c.presses) {
            tracker.Push(Down(p.position, p.time));
            tracker.Advance(p.time);
            EXPECT_EQ(tracker.touch().tapCount, p.tapCount) << "press at " << p.time;
            tracker.Push(Up(p.position));
            // The release lands one frame, about 0.017 s, after the press. The closest presses in
            // the table are 0.1 s apart, so each touch has ended before the next begins.
            tracker.Advance(p.time + kFrame);
            EXPECT_EQ(tracker.touch().tapCount, p.tapCount) << "the release keeps the count";
        }
    }
}

}  // namespace
