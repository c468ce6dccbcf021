/*
 * Follows the screens around a race: which one holds back the score panel once a run ends, which
 * score factor the label shows, the go sign after the tutorial, and the renewal of timed missions
 * at a race start. FinishRace ends a run in one call, and the tests then step a few frames so the
 * controller can choose the next screen. Holding screens are closed by deactivating their object,
 * after which the score must follow by itself. Screens that the tests need are assigned to the
 * controller after the race has started.
 */
#include "game/ui/GUIController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class RunScreensTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    // A screen the scene does not have yet, as an object of its own.
    engine::GameObject* Screen(const char* name) {
        engine::GameObject* screen = Make(name);
        screen->SetActive(false);
        return screen;
    }
    static void FinishRace(float distance) {
        // The distance is set before the player is killed, because the end of the run is judged by
        // it.
        Race().distance = distance;
        KillPlayer();
        Run().ResetGame();
    }
};

TEST_F(RunScreensTest, ARunThatTiesTheBestHoldsTheNewRecordScreenAndCountsARecord) {
    GameData::SaveHighScore(900);
    LoadMenu();
    StartRace();
    Gui().panelInfoRecord = Screen("PanelInfoRecord");
    FinishRace(1500.7f);
    StepFrames(3);

    EXPECT_EQ(GameData::RecordsDone(), 1);
    EXPECT_TRUE(Gui().IsPanelInfoRecord());
    EXPECT_FALSE(Gui().IsPanelScore());
    // No close method is called: the controller has to notice by itself that the screen is
    // inactive and open the score within two frames.
    Gui().panelInfoRecord->SetActive(false);  // the player closes it
    StepFrames(2);
    EXPECT_TRUE(Gui().IsPanelScore());
}

TEST_F(RunScreensTest, ARunBelowTheBestGoesStraightToTheScore) {
    GameData::SaveHighScore(5000);
    LoadMenu();
    StartRace();
    Gui().panelInfoRecord = Screen("PanelInfoRecord");
    FinishRace(1500.0f);
    StepFrames(2);

    EXPECT_EQ(GameData::RecordsDone(), 0);
    EXPECT_FALSE(Gui().IsPanelInfoRecord());
    EXPECT_TRUE(Gui().IsPanelScore());
}

TEST_F(RunScreensTest, AMagicBoxPickedUpHoldsTheBoxRewardBeforeTheScore) {
    // A best of 5000 against a run of 10 rules out the record screen, so what holds the score back
    // here is the box.
    GameData::SaveHighScore(5000);
    LoadMenu();
    StartRace();
    Run().magicBoxCount = 1;
    FinishRace(10.0f);
    StepFrames(3);

    EXPECT_TRUE(Gui().IsPanelReward());
    EXPECT_EQ(Gui().rewardType, GUIController::RewardType::Box);
    EXPECT_FALSE(Gui().IsPanelScore());
    Gui().panelReward->SetActive(false);
    StepFrames(2);
    EXPECT_TRUE(Gui().IsPanelScore());
}

struct FactorCase {
    const char* name;
    int missionLevel;
    bool fullMultiply;
    int fullValue;
    bool pickupMultiply;
    int pickupValue;
    const char* shown;     // ShowScoreReward
    const char* started;   // StartScoreX2
    const char* ended;     // EndScoreX2
};

class ScoreFactorTest : public RunScreensTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(ScoreFactorTest, TheLabelShowsTheFactorTheDistanceGrowsBy) {
    const FactorCase& c = GetParam();
    LoadMenu();
    StartRace();
    // Set after the start of the race, so these values are the ones in force when the label is
    // written.
    Missions::Instance()->scoreMultiply = c.missionLevel;
    Controller* car = Run().GetPlayerController();
    car->isFullMultiply = c.fullMultiply;
    Run().raceMultiplyValue = c.fullValue;
    car->isMultiply = c.pickupMultiply;
    Race().multiplyValue = c.pickupValue;

    Gui().ShowScoreReward();
    EXPECT_EQ(Gui().scoreFactorText, c.shown);
    // Shows the boosted factor even in rows where the car's isMultiply is off, as in LevelOne,
    // which goes from X1 to X2.
    Gui().StartScoreX2();
    EXPECT_EQ(Gui().scoreFactorText, c.started);
    Gui().EndScoreX2();
    EXPECT_EQ(Gui().scoreFactorText, c.ended);
}

// The ended factor is the mission level plus the full multiplier when that is on: 3 + 2 = 5, or 1
// + 1 = 2. The started one is that sum times the pickup value: (3 + 2) * 2 = 10 and (1 + 1) * 5 =
// 10. A full value of 1 with its flag off adds nothing, so LevelOne stays at X1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreFactorTest,
    ::testing::Values(FactorCase{"LevelOne", 1, false, 1, false, 2, "X1", "X2", "X1"},
                      FactorCase{"LevelOneWithPickup", 1, false, 1, true, 2, "X1", "X2", "X1"},
                      FactorCase{"LevelThreeFullMultiply", 3, true, 2, false, 2, "X5", "X10", "X5"},
                      FactorCase{"LevelThreeBothMultipliers", 3, true, 2, true, 2, "X8", "X10", "X5"},
                      FactorCase{"LevelOneFullMultiplyFivefoldPickup", 1, true, 1, true, 5, "X3", "X10", "X2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunScreensTest, TheTutorialsEndShowsTheGoSignForTwoSeconds) {
    LoadMenu();
    StartRace();
    Gui().goAnim = Screen("Go");
    Gui().OnTutorialFinished();

    EXPECT_TRUE(Gui().goAnim->activeSelf());
    EXPECT_TRUE(SoundManager::Instance()->GetAudioWithName("Go")->IsPlaying());
    EXPECT_TRUE(Gui().pauseBttEnabled);
    // Checked at 1.9 s and again at 2.1 s, on either side of the two-second limit.
    StepSeconds(1.9);
    EXPECT_TRUE(Gui().goAnim->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(Gui().goAnim->activeSelf());
}

TEST_F(RunScreensTest, ARaceStartRenewsTheMissionsWhoseTimeRanOutAndKeepsTheOthers) {
    const std::int64_t now = engine::Clock::LocalNowTicks();
    // One deadline lies in the past and the other in the future, so a single race start shows both
    // the renewal and the untouched mission.
    GameData::SaveTimeDailyMission(now - engine::Clock::TicksPerHour);  // ran out
    GameData::SaveDailyMissionSymbolDone2(true);
    GameData::SaveTimeCollectMission(now + engine::Clock::TicksPerDay);  // still running
    GameData::SaveCollectMission(1);
    GameData::SaveCollectAmount(4);
    LoadMenu();
    StartRace();

    const DailyMission& daily = *DailyMission::instance;
    EXPECT_GT(daily.missionTimeOut, now);
    // A renewed daily mission ends within a day of now, and the same deadline must be held in
    // memory and in storage.
    EXPECT_LE(daily.missionTimeOut, now + engine::Clock::TicksPerDay);
    EXPECT_EQ(GameData::LoadTimeDailyMission(), daily.missionTimeOut);
    EXPECT_FALSE(daily.symbolDone2);
    EXPECT_FALSE(GameData::LoadDailyMissionSymbolDone2());

    // A reference to the live instance, so the checks after the next race see its new state.
    const CollectMission& weekly = *CollectMission::instance;
    EXPECT_EQ(weekly.GetCurrentMission(), 1);
    EXPECT_EQ(weekly.GetCurrentAmount(), 4);

    // A week later the collect mission has run out too: the next one starts from nothing.
    GameData::SaveTimeCollectMission(now - 1);
    // The running instance has its own copy of the deadline, so it is set back along with the
    // stored one.
    CollectMission::instance->missionTimeOut = now - 1;
    ASSERT_TRUE(PlayRace());
    EXPECT_EQ(weekly.GetCurrentMission(), 2);
    EXPECT_EQ(weekly.GetCurrentAmount(), 0);
    EXPECT_EQ(GameData::LoadCollectMission(), 2);
    // More than six days ahead tells the weekly deadline from a daily one.
    EXPECT_GT(GameData::LoadTimeCollectMission(), now + 6 * engine::Clock::TicksPerDay);
}

}  // namespace
