/*
 * Steps a spinning wheel through frames and converts its local rotation back into degrees to check
 * the motion. At speed 1 the wheel moves on every second frame and repeats after 32 frames, and
 * the speed's sign and size scale the step. With a player car in the run, the wheel's place
 * relative to car and road decides whether it turns. A frame is stepped before rotation is
 * enabled, so that the component has started.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "tests/support/WorldFixture.h"

namespace {

// The turn of a wheel about its own x axis, in degrees, from its local rotation.
float TurnDegrees(const engine::Transform* wheel) {
    const glm::quat q = wheel->localRotation();
    // For a pure turn a about x, q.x is sin(a/2) and q.w is cos(a/2): 25.2 degrees comes from
    // about 0.218 and 0.976. The same pose can come out a whole turn apart, so steps are compared
    // by their remainder.
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

class WheelRotationTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        wheel = Make("Wheel")->AddComponent<WheelRotation>();
    }
    // The wheel's turn after each of `frames` frames.
    std::vector<float> Turns(int frames) {
        std::vector<float> turns;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            turns.push_back(TurnDegrees(wheel->transform()));
        }
        return turns;
    }
    WheelRotation* wheel = nullptr;
};

TEST_F(WheelRotationTest, AtSpeedOneAWheelTurnsOnceIn32FramesActingEverySecondFrame) {
    StepFrames(1);  // started
    wheel->EnableRotation(1.0f);
    const std::vector<float> turns = Turns(96);
    for (std::size_t i = 0; i + 32 < turns.size(); ++i) EXPECT_NEAR(turns[i], turns[i + 32], 1e-3f) << "frame " << i;
    for (std::size_t i = 0; i + 1 < turns.size(); i += 2) EXPECT_NEAR(turns[i], turns[i + 1], 1e-3f) << "frame " << i;
    // One acting frame of phase 0.07 is 25.2 degrees forwards.
    int forwardSteps = 0;
    for (std::size_t i = 2; i < 32; i += 2) {
        // The remainder folds the difference into -180..180, so going from 352.8 to 18 counts as
        // 25.2 and not as -334.8.
        const float step = std::remainder(turns[i] - turns[i - 2], 360.0f);
        if (std::abs(step - 25.2f) < 1e-2f) ++forwardSteps;
    }
    // Fifteen steps are compared. Sixteen steps of 25.2 would make 403.2 degrees, which is no
    // whole turn, so a cycle that repeats after 32 frames must hold some other step; up to two are
    // allowed.
    EXPECT_GE(forwardSteps, 13);
}

struct SpeedCase {
    float speed;
    float firstTurn;  // degrees after the first acting frame
};

class WheelRotationSpeedTest : public WheelRotationTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WheelRotationSpeedTest, TheSignOfTheSpeedGivesTheDirectionAndItsSizeTheStep) {
    StepFrames(1);
    wheel->EnableRotation(GetParam().speed);
    EXPECT_EQ(wheel->GetSpeed(), GetParam().speed);
    // Two frames hold one acting frame, so the turn is a single step: speed -0.5 gives -0.5 * 25.2
    // = -12.6.
    const std::vector<float> turns = Turns(2);
    EXPECT_NEAR(std::remainder(turns.back(), 360.0f), GetParam().firstTurn, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(WheelRotation, WheelRotationSpeedTest,
                         ::testing::Values(SpeedCase{1.0f, 25.2f}, SpeedCase{-1.0f, -25.2f}, SpeedCase{2.0f, 50.4f},
                                           SpeedCase{-0.5f, -12.6f}));

TEST_F(WheelRotationTest, ADisabledWheelKeepsItsAngle) {
    StepFrames(1);
    wheel->EnableRotation(1.0f);
    StepFrames(7);
    wheel->DisableRotation();
    const float held = TurnDegrees(wheel->transform());
    // Without this check a wheel that had never turned would pass too.
    EXPECT_NE(held, 0.0f);
    StepFrames(10);
    EXPECT_EQ(TurnDegrees(wheel->transform()), held);
}

struct PlaceCase {
    glm::vec3 wheel;
    bool turns;
};

// The car stands at z 100, so the z rows pin a reach of just under 25 ahead and behind. The x rows
// share the car's z and straddle the edge at 1.8 + 0.9 + 3 = 5.7.
class WheelRotationNearPlayerTest : public WheelRotationTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WheelRotationNearPlayerTest, WithAPlayerCarOnlyWheelsNearItAndTheRoadTurn) {
    // Only their answers are needed here, not their frames.
    GameController* run = Make("GameController")->AddComponent<GameController>();
    run->SetEnabled(false);
    Controller* car = Make("Car")->AddComponent<Controller>();
    car->SetEnabled(false);
    car->transform()->SetPosition({0.0f, 0.0f, 100.0f});
    run->player = car;
    wheel->transform()->SetPosition(GetParam().wheel);
    StepFrames(1);
    wheel->EnableRotation(1.0f);
    StepFrames(4);
    EXPECT_EQ(TurnDegrees(wheel->transform()) != 0.0f, GetParam().turns);
}

// Road edges: lanes at -1.8 and 1.8, 1.8 wide, then 3 more: |x| < 5.7.
INSTANTIATE_TEST_SUITE_P(WheelRotation, WheelRotationNearPlayerTest,
                         ::testing::Values(PlaceCase{{0.0f, 0.0f, 124.9f}, true}, PlaceCase{{0.0f, 0.0f, 125.0f}, false},
                                           PlaceCase{{0.0f, 0.0f, 75.1f}, true}, PlaceCase{{0.0f, 0.0f, 75.0f}, false},
                                           PlaceCase{{5.6f, 0.0f, 100.0f}, true}, PlaceCase{{5.8f, 0.0f, 100.0f}, false},
                                           PlaceCase{{-5.6f, 0.0f, 100.0f}, true},
                                           PlaceCase{{-5.8f, 0.0f, 100.0f}, false}));

TEST_F(WheelRotationTest, WithoutAPlayerCarAWheelTurnsAnywhere) {
    wheel->transform()->SetPosition({40.0f, 0.0f, 900.0f});
    StepFrames(1);
    wheel->EnableRotation(1.0f);
    StepFrames(2);
    EXPECT_NE(TurnDegrees(wheel->transform()), 0.0f);
}

}  // namespace
