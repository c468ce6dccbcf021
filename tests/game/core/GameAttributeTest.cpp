/*
 * Checks the run values of a race: score, coins, speed, the recovery after a side hit, pausing and
 * one load-time rule. The fixture builds a small set of scene objects by hand, starts them and
 * lets tests write fields directly before stepping frames. Most recovery tests go through
 * StartRace, then SideHit, then a number of seconds, and compare the speed with the 10 they began
 * at. A side hit runs two countdowns, a short one that ends with the lost speed given back and a
 * longer one for the whole recovery.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

using testing_support::LogCapture;

namespace {

// Countdowns are compared with a tolerance of two such frames, since they move in whole frames and
// not exactly to the second.
constexpr float kFrame = 1.0f / 60.0f;


// The run values among the scene objects they talk to, with the player's car of a race
// and the tutorial already played.
class GameAttributeTest : public testing_support::WorldFixture {
protected:
    // The prefs are emptied before the two flags are saved, because DeleteAll would drop them
    // again. The flags are saved before the components are made, so that nothing starts as a first
    // play or a tutorial.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        GameData::SaveTutorial(false);
        GameData::SaveFirstPlay(false);

        game = Make("GameController")->AddComponent<GameController>();
        run = Make("GameSingleton")->AddComponent<GameAttribute>();
        missions = Make("Missions")->AddComponent<Missions>();
        Make("GUI")->AddComponent<GUIController>();
        Make("PatternSystemManager")->AddComponent<PatternSystem>();
        Make("SoundManager")->AddComponent<SoundManager>();
        player = Make("Player")->AddComponent<Controller>();
        game->player = player;
        StepFrames(2);  // every object started, the road loaded
    }
    // The world goes first, so anything a component might save while it is torn down is wiped as
    // well.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    // What an obstacle's side hit does to the run values.
    void SideHit(float damage = 1.0f) {
        // The caller takes the speed off itself and passes the same amount to the counter, which
        // only remembers it as owed. If the two amounts differed, the car would not return to the
        // speed it had before the hit.
        run->sideHit -= damage;
        run->speed -= game->speedLessSideHit;
        run->StartSideHitCounter(game->speedLessSideHit, false);
    }
    // A race under way with the first recovery over and the credit full.
    void StartRace(float speed) {
        // The frame lets the running recovery notice that the credit is back and end. The speed is
        // set last, so whatever Init and that ending did to it is replaced by the value the test
        // counts from.
        run->Init();
        run->RestoreSideHit();
        StepFrames(1);
        run->speed = speed;
    }
    // Adding 0.5 rounds to the nearest frame. Without it, a product that falls just short of a
    // whole number would lose a frame to truncation.
    void StepRaceSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameController* game = nullptr;
    GameAttribute* run = nullptr;
    Missions* missions = nullptr;
    Controller* player = nullptr;
};

// --- score and coins ---------------------------------------------------------------------

struct ScoreCase {
    // One row of the score table. The two flags decide whether the value after each of them counts
    // at all, so a row can hold a multiplier that must have no effect.
    const char* what;
    int missionReward;
    bool multiply;
    int multiplyValue;
    bool fullMultiply;
    int raceMultiplyValue;
    bool tutorial;
    float scoreMax;
    float startDistance;
    float addScore;
    float expectedBonus;  // 0: dropped
};

TEST_F(GameAttributeTest, ScoreAddMultipliesThenAddsAndDropsWhatWouldReachTheCap) {
    // The bonus is (mission reward x multiplier + full multiplier) x score, where a multiplier
    // that is off counts as 1 and a full multiplier that is off as 0. The third row gives (1 x 3 +
    // 2) x 50 = 250; adding first would give (1 + 2) x 3 x 50 = 450. The cap itself is out of
    // reach: 899 + 100 = 999 is kept, 900 + 100 = 1000 is dropped whole.
    const std::vector<ScoreCase> cases = {
        {"all factors: (2 x 2 + 1) x 100", 2, true, 2, true, 1, false, 1e9f, 0.0f, 100.0f, 500.0f},
        {"mission reward alone", 2, false, 2, false, 1, false, 1e9f, 40.0f, 100.0f, 200.0f},
        {"multiplier first, addend after: 1 x 3 + 2", 1, true, 3, true, 2, false, 1e9f, 0.0f, 50.0f, 250.0f},
        {"full multiplier alone adds to the reward", 1, false, 3, true, 2, false, 1e9f, 0.0f, 50.0f, 150.0f},
        {"tutorial: nothing at all", 2, true, 2, true, 1, true, 1e9f, 10.0f, 100.0f, 0.0f},
        {"just below the cap is added", 1, false, 0, false, 1, false, 1000.0f, 899.0f, 100.0f, 100.0f},
        {"reaching the cap drops the whole bonus", 1, false, 0, false, 1, false, 1000.0f, 900.0f, 100.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        missions->scoreMultiply = c.missionReward;
        // The race's progress must start from nothing in each row, since the check below expects
        // DISTANCE to equal this row's bonus alone.
        missions->ResetMissionAttributes();
        // A total that is not zero shows that the bonus is added to it and does not replace it.
        missions->missionsProgress["TOTAL_DISTANCE"] = 7.0f;
        player->isMultiply = c.multiply;
        run->multiplyValue = c.multiplyValue;
        player->isFullMultiply = c.fullMultiply;
        game->raceMultiplyValue = c.raceMultiplyValue;
        game->tutorial = c.tutorial;
        game->scoreMax = c.scoreMax;
        run->distance = c.startDistance;

        // A new capture for each row, so a pop-up logged by an earlier row cannot satisfy or spoil
        // this one.
        LogCapture log;
        run->ScoreAdd(c.addScore, "ITEM\n+");

        EXPECT_FLOAT_EQ(run->distance, c.startDistance + c.expectedBonus);
        EXPECT_FLOAT_EQ(missions->oneRaceMissionsProgress["DISTANCE"], c.expectedBonus);
        EXPECT_FLOAT_EQ(missions->missionsProgress["TOTAL_DISTANCE"], 7.0f + c.expectedBonus);
        if (c.expectedBonus > 0.0f)
            EXPECT_TRUE(log.Contains("ITEM\n+" + std::to_string(static_cast<int>(c.expectedBonus)) + "'"));
        else
            EXPECT_FALSE(log.Contains("ITEM")) << "no pop-up for a dropped bonus";
    }
}

struct CoinCase {
    const char* what;
    int coinMultiplyValue;
    bool coinsx2;
    float amount;
    int expectedCoins;
    float expectedMissionCoins;
};

TEST_F(GameAttributeTest, AddCoinsCountsWholeCoinsButFeedsTheMissionTheExactAmount) {
    // The fraction is cut off before multiplying, not after. In the first row 2.7 becomes 2 and
    // doubles to 4 coins, while the mission gets 2.7 x 2 = 5.4; cutting last would give 5 coins.
    // In the last row 0.5 becomes 0, although 0.5 x 2 would make a whole coin.
    const std::vector<CoinCase> cases = {
        {"coins-x2 owned", 1, true, 2.7f, 4, 5.4f},
        {"plain", 1, false, 2.7f, 2, 2.7f},
        {"coin multiplier and coins-x2", 3, true, 1.0f, 6, 6.0f},
        {"a fraction is no coin", 2, false, 0.5f, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run->coin = 10;
        missions->ResetMissionAttributes();
        game->coinMultiplyValue = c.coinMultiplyValue;
        game->coinsx2 = c.coinsx2;

        run->AddCoins(c.amount);

        EXPECT_EQ(run->coin, 10 + c.expectedCoins);
        EXPECT_FLOAT_EQ(missions->oneRaceMissionsProgress["COIN"], c.expectedMissionCoins);
    }
}

TEST_F(GameAttributeTest, SpeedWithoutEffectsNeverPassesTheMaximumAndTheTutorialSlowDownStopsAtZero) {
    // With 30 steps of 0.1 the speed is still below the maximum. With 1000 steps the gain alone
    // would be 100, so the result is held at 20.
    game->speedAdd = 0.1f;
    game->speedMax = 20.0f;
    game->countAddSpeed = 30;
    EXPECT_FLOAT_EQ(run->GetSpeedWithoutEffects(), 8.0f);
    game->countAddSpeed = 1000;
    EXPECT_FLOAT_EQ(run->GetSpeedWithoutEffects(), 20.0f);

    // The speed starts so low that one slow-down call would take it below zero, which brings out
    // the floor.
    run->speed = 0.3f;
    run->SlowSpeedTutorial();
    EXPECT_FLOAT_EQ(run->speed, 0.0f);
    run->NormalSpeedTutorial();
    EXPECT_FLOAT_EQ(run->speed, run->starterSpeed);
}

// --- side-hit recovery --------------------------------------------------------------------

TEST_F(GameAttributeTest, ASideHitSlowsTheCarForTheSlowDownTimeOnly) {
    StartRace(10.0f);
    SideHit();
    EXPECT_FLOAT_EQ(run->speed, 10.0f - 2.7f);

    // 4.9 s and then 0.2 s more put one check on each side of the 5 s slow-down. The longer
    // countdown runs on past it and has 20 - 5.1 = 14.9 s left at the end.
    StepRaceSeconds(4.9f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f - 2.7f);
    EXPECT_FALSE(run->SideHitSpeedRestored());
    StepRaceSeconds(0.2f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f);
    EXPECT_TRUE(run->SideHitSpeedRestored());
    EXPECT_NEAR(run->sideHitCounterReset, 20.0f - 5.1f, 2 * kFrame);
}

TEST_F(GameAttributeTest, OverlappingSideHitsGiveBackAllTheSpeedAndCountAtTheirRate) {
    StartRace(10.0f);
    // Each hit takes 2.7 off the speed. The second comes at 2 s, inside the first one's 5 s, so
    // both amounts are owed at once and the speed is down by 5.4.
    SideHit(0.5f);
    StepRaceSeconds(2.0f);
    SideHit(0.5f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f - 5.4f);

    // The second hit sets the countdowns back to 20 and 5, so a second later they read 19 and 4.
    // Two recoveries counting side by side would have taken off two seconds and left 18.
    StepRaceSeconds(1.0f);
    EXPECT_NEAR(run->sideHitCounterReset, 19.0f, 2 * kFrame) << "one countdown, one second per second";
    EXPECT_NEAR(run->sideHitCounterSlow, 4.0f, 2 * kFrame);
    StepRaceSeconds(4.2f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f) << "both hits' speed is back";
    // A long further wait would reveal an amount paid out twice, as the speed would then rise
    // above 10.
    StepRaceSeconds(20.0f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f) << "and nothing more";
}

TEST_F(GameAttributeTest, AHitAfterTheSpeedCameBackOwesOnlyItsOwnSpeed) {
    // Both waits of 6 s outlast the 5 s slow-down, so the first 2.7 is repaid before the second
    // hit. If it were still remembered as owed, the second recovery would end at 12.7 instead of
    // 10.
    StartRace(10.0f);
    SideHit(0.5f);
    StepRaceSeconds(6.0f);
    ASSERT_FLOAT_EQ(run->speed, 10.0f);
    SideHit(0.5f);
    StepRaceSeconds(6.0f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f);
}

TEST_F(GameAttributeTest, WhilePausedTheCountdownsStandButTheChaseStartsAtOnce) {
    auto* chaser = Make("Police")->AddComponent<ControllerEnemyFollow>();
    game->enemyFollow = chaser;
    StartRace(10.0f);
    // Cleared after StartRace, so that finding it true further down can only be the work of the
    // side hit.
    chaser->running = false;
    run->pause = true;

    SideHit();
    EXPECT_TRUE(chaser->running);
    // Both values are read after the hit and compared after 3 s of paused frames. Once the pause
    // is lifted, the countdown goes on from the same value and does not make up the paused time.
    const float reset = run->sideHitCounterReset;
    const float slow = run->sideHitCounterSlow;
    StepRaceSeconds(3.0f);
    EXPECT_FLOAT_EQ(run->sideHitCounterReset, reset);
    EXPECT_FLOAT_EQ(run->sideHitCounterSlow, slow);

    run->pause = false;
    StepRaceSeconds(1.0f);
    EXPECT_NEAR(run->sideHitCounterReset, reset - 1.0f, 2 * kFrame);
}

TEST_F(GameAttributeTest, CreditBackWhileSlowedGivesTheSpeedBackAndCallsOffTheChase) {
    auto* chaser = Make("Police")->AddComponent<ControllerEnemyFollow>();
    game->enemyFollow = chaser;
    StartRace(10.0f);
    chaser->stoping = false;  // called off when the race's first recovery ended
    SideHit();
    // One second in, the slow-down still has about 4 s to run, so speed that comes back on the
    // next frame is due to the restored credit and not to the countdown.
    StepRaceSeconds(1.0f);
    ASSERT_TRUE(chaser->running);
    ASSERT_FALSE(chaser->stoping);

    run->RestoreSideHit();
    StepFrames(1);
    EXPECT_FLOAT_EQ(run->speed, 10.0f);
    EXPECT_TRUE(chaser->stoping);
}

TEST_F(GameAttributeTest, DeathEndsTheRecoveryAndASaveMeOwesNothingFromBefore) {
    StartRace(10.0f);
    SideHit();
    // The 6 s that follow would be enough for the slow-down to end and the speed to return if the
    // car were alive.
    run->life = 0.0f;
    StepRaceSeconds(6.0f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f - 2.7f) << "a dead car gets no speed back";

    run->ResetAttributesSaveMe();
    run->speed = run->GetSpeedWithoutEffects();
    // Taken after the revival as the mark to hold. A debt kept from before the death would show as
    // 2.7 more within the 12 s.
    const float revived = run->speed;
    StepRaceSeconds(12.0f);
    EXPECT_FLOAT_EQ(run->speed, revived);
}

TEST_F(GameAttributeTest, ClosingTheRaceStopsARunningRecovery) {
    StartRace(10.0f);
    SideHit();
    // The reset leaves the reduced speed as it is. A recovery cut short also does not count as one
    // that gave the speed back, so the last check expects false.
    run->Reset();
    StepRaceSeconds(6.0f);
    EXPECT_FLOAT_EQ(run->speed, 10.0f - 2.7f);
    EXPECT_FALSE(run->SideHitSpeedRestored());
}

TEST_F(GameAttributeTest, RecoveryTimeDependsOnTutorialAndFirstCounter) {
    struct Case {
        bool tutorial;
        bool firstTime;
        float expected;
    };
    EXPECT_FLOAT_EQ(run->starterFirstSideHitCounterReset, run->starterSideHitCounterReset / 2.0f);
    // The tutorial wins over the first-counter flag: it gives 5 s either way. Outside it the flag
    // halves 20 s to 10 s. The slow-down stays at 5 s in all four cases.
    for (const Case& c : {Case{false, false, 20.0f}, Case{false, true, 10.0f}, Case{true, false, 5.0f},
                          Case{true, true, 5.0f}}) {
        game->tutorial = c.tutorial;
        run->StartSideHitCounter(0.0f, c.firstTime);
        EXPECT_FLOAT_EQ(run->sideHitCounterReset, c.expected) << c.tutorial << c.firstTime;
        EXPECT_FLOAT_EQ(run->sideHitCounterSlow, 5.0f);
    }
}

TEST_F(GameAttributeTest, TheFirstRecoveryIsHalfTheSceneRecoveryTime) {
    auto* other = Make("Other")->AddComponent<GameAttribute>();
    // Set after the component is made but before its first frame. The half is thus taken from the
    // value a scene would give, 15 for 30, and not from the default 20.
    other->starterSideHitCounterReset = 30.0f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(other->starterFirstSideHitCounterReset, 15.0f);
}

// --- pause ---------------------------------------------------------------------------------

TEST_F(GameAttributeTest, PauseListenersSeeTheNewFlag) {
    std::vector<bool> seen;
    // The listener reads the flag itself, so the order matters: if listeners were called before
    // the flag changed, the list would be false, true.
    run->OnPauseStateChanged.Add([&] { seen.push_back(run->pause); });
    run->Pause();
    run->Resume();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// --- data ----------------------------------------------------------------------------------

TEST_F(GameAttributeTest, AStarterSpeedOfZeroOrLessIsRefusedAtLoad) {
    // Reads the field through its type information, the way it is described to the loader, so the
    // rule can be tested without a scene file. The good value at the end shows that the reader
    // does not simply refuse everything.
    const engine::FieldInfo* field = GameAttribute::StaticType().FindField("starterSpeed");
    ASSERT_NE(field, nullptr);
    engine::LoadContext ctx;
    for (const double bad : {0.0, -2.0}) EXPECT_THROW(field->read(*run, nlohmann::json(bad), ctx), engine::DataError) << bad;
    field->read(*run, nlohmann::json(6.5), ctx);
    EXPECT_FLOAT_EQ(run->starterSpeed, 6.5f);
}

}  // namespace
