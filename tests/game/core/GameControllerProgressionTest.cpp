/*
 * Steps a loaded game scene frame by frame and checks how a running race gains distance, unlocks
 * achievements and raises its speed. A test loads the menu or the game, starts the race, then
 * writes the public fields of the race, the run and the car to set up its case, steps frames and
 * compares those same fields. The fields are set after StartRace because a new race starts its
 * totals from nothing. Distances to drive are turned into seconds by dividing by the current
 * speed, so the checks follow the scene's own tuning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/Missions.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Seconds per stepped frame. The expected gains depend on it: 30 frames are half a second of
// driving.
constexpr float kFrame = 1.0f / 60.0f;

class ProgressionTest : public testing_support::GameSceneFixture {
protected:
    static Controller& Car() { return *Run().GetPlayerController(); }
    // A speed step needs the full side-hit credit, so tests that expect steps call this first. One
    // point below sideHitMax is enough to block them.
    static void FillSideHitCredit() { Race().RestoreSideHit(); }
};

// ---- Distance ----

struct FactorCase {
    const char* name;
    int missionReward;
    // While this is false, raceMultiplyValue must have no effect: the Plain case holds 5 there and
    // still expects a factor of 1.
    bool fullMultiply;
    int raceMultiplyValue;
    // Switches multiplyValue in the same way. ScoreMultiplier expects 2 x 2 = 4, with the addend
    // of 3 ignored because fullMultiply is off.
    bool multiply;
    int multiplyValue;
    float factor;
};

class DistanceFactorTest : public ProgressionTest, public testing::WithParamInterface<FactorCase> {};

TEST_P(DistanceFactorTest, DistanceGrowsBySpeedTimesTheFactor) {
    const FactorCase& c = GetParam();
    LoadMenu();
    StartRace();
    Run().speedAddEveryDistance = 1e9f;  // the speed stays put while the gain is measured
    Missions::Instance()->scoreMultiply = c.missionReward;
    Car().isFullMultiply = c.fullMultiply;
    Run().raceMultiplyValue = c.raceMultiplyValue;
    Car().isMultiply = c.multiply;
    // Far longer than the half second stepped below, so the power-up does not run out during the
    // measurement.
    Car().scoreMultiplyTime = 1000.0f;
    Race().multiplyValue = c.multiplyValue;

    // Both baselines are read after the start, so whatever the race covered until then stays out
    // of the gain.
    const float distanceBefore = Race().distance;
    const float missionBefore = Missions::Instance()->oneRaceMissionsProgress["DISTANCE"];
    StepFrames(30);

    const float gain = Race().distance - distanceBefore;
    // With a factor of 5 the car must gain 5 x speed x 0.5 seconds.
    EXPECT_NEAR(gain, c.factor * Race().speed * kFrame * 30.0f, 1e-3f);
    // The mission counter receives the multiplied gain, not the bare distance driven.
    EXPECT_NEAR(Missions::Instance()->oneRaceMissionsProgress["DISTANCE"] - missionBefore, gain, 1e-3f);
}

// The full multiplier's addend comes before the power-up's factor: (2 + 3) x 2, not 2 x 2 + 3.
INSTANTIATE_TEST_SUITE_P(Factors, DistanceFactorTest,
                         testing::Values(FactorCase{"Plain", 1, false, 5, false, 4, 1.0f},
                                         FactorCase{"MissionReward", 3, false, 5, false, 4, 3.0f},
                                         FactorCase{"FullMultiplier", 2, true, 3, false, 4, 5.0f},
                                         FactorCase{"ScoreMultiplier", 2, false, 3, true, 2, 4.0f},
                                         FactorCase{"AddThenMultiply", 2, true, 3, true, 2, 10.0f}),
                         [](const testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressionTest, AGainThatWouldReachTheScoreCapIsDroppedWhole) {
    LoadMenu();
    StartRace();
    // Only 0.01 is left below the cap, and one frame at any speed above 0.6 adds more than that.
    // The exact comparison shows that the distance is not clamped to 100 either.
    Run().scoreMax = 100.0f;
    Race().distance = 99.99f;
    StepFrames(10);
    EXPECT_EQ(Race().distance, 99.99f);
}

TEST_F(ProgressionTest, NothingAdvancesWhilePausedOrDead) {
    LoadMenu();
    StartRace();
    FillSideHitCredit();
    // True only if neither the distance nor the speed-step check moved at all. The comparison is
    // exact, so even one frame of progress counts as movement.
    const auto frozenOver = [this](int frames) {
        const float distance = Race().distance;
        const float check = Run().distanceCheck;
        StepFrames(frames);
        return Race().distance == distance && Run().distanceCheck == check;
    };
    Race().Pause();
    EXPECT_TRUE(frozenOver(120));
    Race().Resume();
    // Progress after the resume proves that the freeze checked next comes from the death and is
    // not left over from the pause.
    EXPECT_FALSE(frozenOver(10));
    KillPlayer();
    EXPECT_TRUE(frozenOver(120));
}

// ---- Achievements ----

class AchievementsTest : public ProgressionTest {
protected:
    // The achievement ids the bridge was asked to unlock while the distance reached `distance`.
    std::vector<std::string> UnlockedReaching(float distance) {
        // Capturing starts before the distance is changed, and each call has its own log, so
        // unlocks from earlier calls are not counted again.
        testing_support::LogCapture log;
        Race().distance = distance;
        StepFrames(2);
        std::vector<std::string> ids;
        // Ids come back in log order and repeats are kept, so an achievement unlocked twice would
        // fail the comparison. Matching is by substring: an id contained in another one would be
        // reported for both.
        for (const std::string& line : log.Lines())
            for (const std::string& id : AppEventHandler::Achievements)
                if (line.find("UnlockAchievement") != std::string::npos && line.find(id) != std::string::npos)
                    ids.push_back(id);
        return ids;
    }
};

TEST_F(AchievementsTest, EveryThresholdPassedIsUnlockedOnceWhenSignedIn) {
    GameData::SavePlayerConnected(true);
    LoadMenu();
    StartRace();
    // The first threshold is 2500, so the two frames stepped here must add less than 1 unit.
    EXPECT_EQ(UnlockedReaching(2499.0f), std::vector<std::string>{});
    // A jump over several thresholds unlocks each of them, in ascending order.
    EXPECT_EQ(UnlockedReaching(10000.0f),
              (std::vector<std::string>{"achievement_slow_robber", "achievement_regular_robber"}));
    // The saved value counts the thresholds already passed, which is what keeps them from being
    // unlocked again.
    EXPECT_EQ(GameData::LoadPlayerAchievements(), 2);
    EXPECT_EQ(UnlockedReaching(10001.0f), std::vector<std::string>{});
    EXPECT_EQ(UnlockedReaching(2000000.0f),
              (std::vector<std::string>{"achievement_fast_robber", "achievement_faster_robber",
                                        "achievement_the_fastest_robber"}));
    EXPECT_EQ(GameData::LoadPlayerAchievements(), 5);
}

TEST_F(AchievementsTest, OnePassedWhileSignedOutCountsAsDoneAndIsNeverUnlocked) {
    LoadMenu();
    StartRace();
    EXPECT_EQ(UnlockedReaching(2500.0f), std::vector<std::string>{});
    // The count moves on without a sign-in. After signing in, the run therefore continues from the
    // second achievement and the first is not requested again.
    EXPECT_EQ(GameData::LoadPlayerAchievements(), 1);

    GameData::SavePlayerConnected(true);
    EXPECT_EQ(UnlockedReaching(10000.0f), std::vector<std::string>{"achievement_regular_robber"});
}

TEST_F(AchievementsTest, ASavedCountOffTheThresholdsIsTakenAsTheNearestEnd) {
    GameData::SavePlayerConnected(true);
    LoadMenu();
    StartRace();

    // A negative count acts as 0, so the first threshold still unlocks and the stored value
    // becomes 1.
    GameData::SavePlayerAchievements(-3);
    EXPECT_EQ(UnlockedReaching(2500.0f), std::vector<std::string>{"achievement_slow_robber"});
    EXPECT_EQ(GameData::LoadPlayerAchievements(), 1);

    // A count beyond the five achievements acts as all done: nothing is unlocked and the stored 9
    // is left as it is.
    GameData::SavePlayerAchievements(9);
    EXPECT_EQ(UnlockedReaching(2000000.0f), std::vector<std::string>{});
    EXPECT_EQ(GameData::LoadPlayerAchievements(), 9);
}

// ---- Speed steps ----

TEST_F(ProgressionTest, ASideHitBlocksTheStepAndTheDistanceMeanwhileIsLost) {
    LoadMenu();
    StartRace();
    const float startSpeed = Race().speed;
    // One point short of full is the smallest whole shortfall that blocks a step.
    Race().sideHit = Race().sideHitMax - 1.0f;

    // Well over one step's distance with the credit short: the check passes without a step.
    StepSeconds(1.5 * Run().speedAddEveryDistance / startSpeed);
    EXPECT_EQ(Run().countAddSpeed, 0);
    EXPECT_EQ(Race().speed, startSpeed);

    FillSideHitCredit();
    StepSeconds(1.05 * Run().speedAddEveryDistance / startSpeed);
    // The two drives make 2.55 steps of distance together. A count of 1 shows that the step missed
    // earlier is not made up for.
    EXPECT_EQ(Run().countAddSpeed, 1);
    EXPECT_NEAR(Race().speed, startSpeed + Run().speedAdd, 1e-5f);
    EXPECT_NEAR(Run().GetSpeedTotalInc(), Run().speedAdd, 1e-6f);
}

TEST_F(ProgressionTest, StepsStopAtTheTopSpeedWhichTheSprintMayExceedUntilItEnds) {
    LoadMenu();
    StartRace();
    FillSideHitCredit();
    const float stepSeconds = Run().speedAddEveryDistance / Race().speed;
    // Leaves room for exactly one step. The drive below covers more than two steps of distance, so
    // the second must be refused by the limit.
    Run().speedMax = Race().speed + Run().speedAdd;
    StepSeconds(2.2 * stepSeconds);
    EXPECT_EQ(Run().countAddSpeed, 1);
    EXPECT_NEAR(Race().speed, Run().speedMax, 1e-5f);

    // Keeps the sprint going through the whole drive, during which a step's distance passes
    // without pulling the speed down.
    Car().sprintTime = 1000.0f;
    Race().speed = Run().speedMax + 3.0f;
    StepSeconds(1.5 * Run().speedAddEveryDistance / Race().speed);
    EXPECT_NEAR(Race().speed, Run().speedMax + 3.0f, 1e-5f);

    // Once the sprint is over, the speed is back at exactly speedMax by the next step's distance,
    // and that correction is not counted as a step.
    Car().sprintTime = 0.0f;
    StepSeconds(1.05 * Run().speedAddEveryDistance / Race().speed);
    EXPECT_EQ(Race().speed, Run().speedMax);
    EXPECT_EQ(Run().countAddSpeed, 1);
}

TEST_F(ProgressionTest, EndPlayingClearsTheSteps) {
    LoadMenu();
    StartRace();
    FillSideHitCredit();
    StepSeconds(1.05 * Run().speedAddEveryDistance / Race().speed);
    // Without a step on the books, the zeros checked after EndPlaying would prove nothing.
    ASSERT_EQ(Run().countAddSpeed, 1);
    Run().EndPlaying();
    EXPECT_EQ(Run().countAddSpeed, 0);
    EXPECT_EQ(Run().distanceCheck, 0.0f);
}

// ---- Tutorial ----

TEST_F(ProgressionTest, TheTutorialAddsNoDistanceAndNoSpeedSteps) {
    LoadGame();  // the tutorial is pending, so the first race starts by itself
    StartRace();
    FillSideHitCredit();
    // Time for three steps at the starter speed, with the credit full, so only the tutorial can
    // hold them back.
    StepSeconds(3.0 * Run().speedAddEveryDistance / Race().starterSpeed);
    EXPECT_EQ(Race().distance, 0.0f);
    EXPECT_EQ(Run().countAddSpeed, 0);
    EXPECT_LE(Race().speed, Race().starterSpeed);
}

}  // namespace

namespace {

// A scene without the mission system still races: the run goes on at the first mission
// level and feeds no counters.
TEST_F(ProgressionTest, WithoutAMissionSystemTheRaceGoesOnAtTheFirstLevel) {
    LoadMenu();
    // Destroyed before the race starts, so that the start itself also has to cope without
    // missions. The frame step lets the removal take effect.
    engine::Object::Destroy(Missions::Instance());
    StepFrames(1);
    ASSERT_EQ(Missions::Instance(), nullptr);
    StartRace();
    FillSideHitCredit();
    const float before = Race().distance;
    StepSeconds(1.0);

    // The first level multiplies by 1, so one second adds just the speed.
    EXPECT_NEAR(Race().distance - before, Race().speed * 1.0f, 0.2f);
    Race().ScoreAdd(100.0f, "+");
    Race().AddCoins(3.0f);
    EXPECT_EQ(Race().coin, 3);
}

}  // namespace
