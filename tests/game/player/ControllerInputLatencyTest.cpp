#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/player/Controller.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarFixture;
using engine::KeyCode;
using engine::ScriptedInputSource;

// Input acts in the frame whose poll delivers it: the driving step of that same frame reads
// it, turns the car towards its lane or starts the jump, and moves it. Nothing is queued.
class ControllerInputLatencyTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car->EnableInput();
        StepFrames(2);
    }
};

struct LatencyCase {
    const char* what;
    std::function<void(ScriptedInputSource&)> script;
    int deliveredOnFrame;  // 1 = the first frame after queueing
    std::function<bool(const Controller&)> acted;
};

TEST_F(ControllerInputLatencyTest, AKeyASwipeStepAndAJumpActInTheFrameThatDeliversThem) {
    const auto movedRight = [](const Controller& c) {
        return c.GetPositionStand() == Controller::Position::Right && c.transform()->position().x > 0.0f;
    };
    const LatencyCase cases[] = {
        {"key D", [](ScriptedInputSource& s) { s.PressKey(KeyCode::D, 1); }, 1, movedRight},
        {"a swipe's first step past 15 px", [](ScriptedInputSource& s) { s.Swipe({100, 100}, {140, 100}, 2); }, 2,
         movedRight},
        {"key W", [](ScriptedInputSource& s) { s.PressKey(KeyCode::W, 1); }, 1,
         [](const Controller& c) { return c.isJump && c.transform()->position().y > 0.1f; }},
    };
    for (const LatencyCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.script(*input);
        for (int frame = 1; frame < c.deliveredOnFrame; ++frame) {
            StepFrames(1);
            EXPECT_FALSE(c.acted(*car)) << "frame " << frame << " delivers nothing yet";
        }
        StepFrames(1);
        EXPECT_TRUE(c.acted(*car));
        EXPECT_NE(car->directInput, Controller::DirectionInput::Null) << "read in this very frame";
        StepSeconds(2.0);  // back on the ground, in its lane
        car->SetPositionStand(Controller::Position::Middle);
        StepSeconds(1.0);
        ASSERT_TRUE(input->finished());
    }
}

TEST_F(ControllerInputLatencyTest, ADoubleTapFiresInTheFrameOfItsSecondPress) {
    input->Tap({100, 100}).Wait(8).Tap({120, 100});
    StepFrames(10);
    EXPECT_EQ(car->tapPos, glm::vec2(100, 100)) << "the first tap is pending";
    StepFrames(1);
    EXPECT_EQ(car->tapPos, car->tapPosReset) << "the second press spent the pair";
    EXPECT_EQ(car->tapTime, 0.0f);
}

}  // namespace
