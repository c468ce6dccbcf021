/*
 * Lets the car drive by itself until it meets a ramp, follows the climb, the flight and the
 * landing, and then checks the height, the reward and the mission count. SetUp chooses the floor
 * pattern before the race loads, and TearDown resets that setting so it does not carry over into
 * other tests.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/meta/Missions.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The shipped game scene, tutorial done, the world's fixed seed, every floor laid with the
// pattern "Ramp in the middle, coins in the air": the car, left alone in the middle lane, meets
// the shipped plain ramp.
class ScriptedRampDriveTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        DevSettings::Set("Dev.ItemPattern", "33");
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
    }
    void TearDown() override {
        DevSettings::Reset();
        GameSceneFixture::TearDown();
    }
    template <class Done> bool StepUntil(double seconds, Done done) {
        // The condition is checked before each step and once after the last: 5 s gives 300 steps
        // and up to 301 checks.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    Controller* car = nullptr;
};

TEST_F(ScriptedRampDriveTest, TheCarClimbsARampAndLandsLevelWithRamp) {
    testing_support::LogCapture log;
    float startY = 0.0f;
    ASSERT_TRUE(StepUntil(40.0, [&] {
        // Overwritten at each check, so it ends as the height at which rampIn first reads true.
        startY = car->transform()->position().y;
        return car->rampIn;
    })) << "no ramp met";
    float peak = startY;
    ASSERT_TRUE(StepUntil(5.0, [&] {
        peak = std::max(peak, car->transform()->position().y);
        return !car->IsRamp();
    })) << "never landed";

    EXPECT_GT(peak, startY + 1.0f) << "climbed and flew";
    EXPECT_TRUE(log.Contains("pop-up 'RAMP\n+")) << "the landing pays";
    EXPECT_EQ(Missions::Instance()->oneRaceMissionsProgress["RAMP"], 1.0f);
    EXPECT_NEAR(car->transform()->position().y, car->GetGroundHeight(), 1e-4f);
    EXPECT_LT(glm::length(glm::vec3(glm::eulerAngles(car->transform()->rotation()))), 1e-4f) << "level";
    EXPECT_GT(Race().life, 0.0f);
}

}  // namespace
