/*
 * Checks when the race clock, raceTime, moves, stands still or returns to zero, and how the
 * save-me deadline behaves while its countdown is paused. Each test begins in a race that is
 * already running and measures the clock as a difference over stepped frames. Closing the race
 * with EndPlaying is what clears the clock; pausing, dying or resetting the game does not.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/BossManager.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Allows for the rounding that builds up when many frame times are summed. Where the clock must
// stand still, the tests compare exactly.
constexpr float kTolerance = 1e-3f;

class RaceClockTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    // How far the race clock moves over `frames` frames.
    float ClockAdvanceOver(int frames) {
        const float before = Run().raceTime;
        StepFrames(frames);
        return Run().raceTime - before;
    }
};

TEST_F(RaceClockTest, RunsThroughPauseDeathAndTheSaveMeOffer) {
    EXPECT_NEAR(ClockAdvanceOver(60), 60 * kFrame, kTolerance);

    Race().Pause();
    EXPECT_NEAR(ClockAdvanceOver(60), 60 * kFrame, kTolerance);
    Race().Resume();

    KillPlayer();
    ASSERT_FALSE(Run().PlayerIsRunning());
    EXPECT_NEAR(ClockAdvanceOver(120), 120 * kFrame, kTolerance);

    GUIController::Instance()->SaveMeOn(Run().saveMeTime);
    Run().SetWaitTimeSaveMe();
    EXPECT_NEAR(ClockAdvanceOver(90), 90 * kFrame, kTolerance);

    // Over, but not yet closed: the clock runs on until the next EndPlaying.
    Run().ResetGame();
    EXPECT_NEAR(ClockAdvanceOver(30), 30 * kFrame, kTolerance);
    Run().EndPlaying();
    EXPECT_EQ(Run().raceTime, 0.0f);
    // With no race open the clock does not count at all, so it stays at exactly zero.
    EXPECT_EQ(ClockAdvanceOver(30), 0.0f);
}

TEST_F(RaceClockTest, AForcedStartTimeSetsTheClockOfEveryNewRace) {
    // Clears the setting when the test is left, even through a failed ASSERT, so the forced time
    // cannot reach later tests.
    struct Reset {
        ~Reset() { DevSettings::Reset(); }
    } reset;
    DevSettings::Set("Dev.RaceTime", "61.5");
    Run().EndPlaying();
    ASSERT_TRUE(PlayRace());
    // The upper bound leaves one second for the frames that PlayRace itself steps.
    EXPECT_GE(Run().raceTime, 61.5f);
    EXPECT_LT(Run().raceTime, 62.5f) << "counted from there";
    DevSettings::Reset();
    Run().EndPlaying();
    EXPECT_EQ(Run().raceTime, 0.0f);
}

TEST_F(RaceClockTest, StandsStillFromABossSelectionUntilItHasGone) {
    BossBehaviour* boss = Make("Boss")->AddComponent<BomberBossBehaviour>();
    BossManager* bosses = BossManager::Instance();

    // Selecting the boss is enough to hold the clock; the test never launches it.
    bosses->selectedBoss = boss;
    EXPECT_EQ(ClockAdvanceOver(120), 0.0f);

    bosses->selectedBoss = nullptr;
    // Only these 60 frames are added: the 120 frames held back are not caught up.
    EXPECT_NEAR(ClockAdvanceOver(60), 60 * kFrame, kTolerance);
}

TEST_F(RaceClockTest, PausingTheSaveMeCountDownMovesItsDeadline) {
    KillPlayer();
    Run().SetWaitTimeSaveMe();
    const float deadline = Run().GetWaitTimeSaveMe();
    // The deadline is a point in engine time, not a remaining duration, so a pause has to push it
    // forward to keep the time left unchanged.
    EXPECT_NEAR(deadline, engine::Time::time() + Run().saveMeTime, kTolerance);

    Run().PauseSaveMeCountDown();
    StepSeconds(10.0);
    // Ten paused seconds move the deadline by ten. The tolerance is slightly more than one frame
    // of 1/60 second.
    EXPECT_NEAR(Run().GetWaitTimeSaveMe(), deadline + 10.0f, 0.02f);

    Run().ResumeSaveMeCountDown();
    const float resumed = Run().GetWaitTimeSaveMe();
    StepSeconds(1.0);
    // After the resume the deadline is fixed again and only the engine time approaches it.
    EXPECT_EQ(Run().GetWaitTimeSaveMe(), resumed);

    Run().ResetSaveMe();
    EXPECT_EQ(Run().GetWaitTimeSaveMe(), 0.0f);
    EXPECT_FALSE(Run().pauseSaveMe);
}

}  // namespace
