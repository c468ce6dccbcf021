/*
 * Feeds scripted touches and key presses through the input system and checks what the static Input
 * queries read frame by frame. A test queues actions on script, advances the world with StepFrames
 * and reads Input between steps, since phases and down or up edges change from one frame to the
 * next. Actions chained in one statement run one after another. The last test uses no fixture and
 * shows the idle answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/WorldFixture.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

class ScriptedInputSourceTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto owned = std::make_unique<engine::ScriptedInputSource>();
        // Taken before the move, because ownership then passes through the InputSystem to the
        // world; script is a plain view for queueing actions.
        script = owned.get();
        world().AddSubsystem(std::make_unique<engine::InputSystem>(std::move(owned)));
    }

    engine::ScriptedInputSource* script = nullptr;
};

TEST_F(ScriptedInputSourceTest, ASwipeBeginsMovesInEqualStepsAndEnds) {
    script->Swipe({100, 100}, {100, 400}, 3);
    struct Frame {
        TouchPhase phase;
        float y, dy;
    };
    // Three steps over 300 units give 100 per frame after the Began frame. The last step carries
    // the Ended phase, so the swipe fills 3 + 1 = 4 frames.
    const Frame expected[] = {{TouchPhase::Began, 100, 0},
                              {TouchPhase::Moved, 200, 100},
                              {TouchPhase::Moved, 300, 100},
                              {TouchPhase::Ended, 400, 100}};
    for (const Frame& f : expected) {
        StepFrames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        const engine::Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.position, glm::vec2(100, f.y));
        EXPECT_EQ(t.deltaPosition, glm::vec2(0, f.dy));
    }
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedInputSourceTest, TwoTapsInARowAreADoubleTap) {
    script->Tap({200, 300}).Tap({205, 300});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A tap takes two frames, Began then Ended, so the second one begins on frame three. It lands
    // 5 units away and still counts as the same series.
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST_F(ScriptedInputSourceTest, TheTouchIsMouseButtonZero) {
    script->Hold({10, 20}, 2);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // A hold of 2 covers the Began and Stationary frames; the release comes on a third.
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(ScriptedInputSourceTest, AKeyPressIsDownOnceHeldThenUp) {
    // The wait takes frame one, the key is held on frames two and three, and the up edge comes on
    // frame four with GetKey already false.
    script->Wait(1).PressKey(KeyCode::LeftArrow, 2);
    StepFrames(1);
    EXPECT_FALSE(Input::anyKey());
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::anyKeyDown());
    StepFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(ScriptedInputSourceTest, ActionsQueuedLaterStartOnTheNextFrame) {
    // The script is idle for five frames, so the key press must be timed from now and not from the
    // start of the script.
    StepFrames(5);
    script->PressKey(KeyCode::Space);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

// A plain TEST, so no InputSystem is added. The queries must still give neutral values, even for a
// touch index with no touch behind it.
TEST(InputWithoutSystemTest, EverythingReadsIdle) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0.0f));
}

}  // namespace
