#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

class SaveMePriceTest : public testing_support::GameSceneFixture {
protected:
    // Each price asked before a save-me of the race, then the one after the last.
    std::vector<int> PricesOver(int saveMes) {
        std::vector<int> prices{Run().GetSaveMeCost()};
        for (int i = 0; i < saveMes; ++i) {
            KillPlayer();
            Run().SaveMe();
            prices.push_back(Run().GetSaveMeCost());
        }
        return prices;
    }
};

TEST_F(SaveMePriceTest, FreeTheFirstTimeEverThenOneMoreEachTimeInARace) {
    LoadMenu();
    StartRace();

    EXPECT_EQ(PricesOver(3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(GameData::LoadUsedSaveMe());

    KillPlayer();
    Run().ResetGame();
    ASSERT_TRUE(PlayRace());
    EXPECT_EQ(PricesOver(1), (std::vector<int>{1, 2}));
}

TEST_F(SaveMePriceTest, TheUsedFreeSaveMeIsRememberedAcrossLaunches) {
    GameData::SaveUsedSaveMe(true);
    LoadMenu();
    StartRace();

    EXPECT_EQ(PricesOver(1), (std::vector<int>{1, 2}));
}

TEST_F(SaveMePriceTest, ATutorialSaveMeIsFreeAndRestartsTheTutorial) {
    LoadGame();  // the tutorial is pending, so the first race starts by itself
    ASSERT_TRUE(WaitForRace());
    ASSERT_TRUE(Run().IsDoingTutorial());
    Run().tutorialStep = 3;

    EXPECT_EQ(PricesOver(2), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(GameData::LoadUsedSaveMe());
    EXPECT_EQ(Race().saveMeCount, 0);
    EXPECT_EQ(Run().tutorialStep, 0);
}

}  // namespace

namespace {

class SaveMeResetTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        GameData::SaveUsedSaveMe(true);  // a paid save-me
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;  // the tests launch the police cars themselves
        StepSeconds(Run().initEnemyRandomTime + 0.5);  // the police cars are placed
    }
    static void SaveMe() {
        KillPlayer();
        Run().SaveMe();
    }
};

TEST_F(SaveMeResetTest, TheCarGoesOnAtTheSteppedSpeedWithoutTheSprintOrTheSideHitLoss) {
    Run().countAddSpeed = 3;
    Race().speed = 30.0f;
    SaveMe();

    EXPECT_FLOAT_EQ(Race().speed, Race().starterSpeed + 3 * Run().speedAdd);
}

TEST_F(SaveMeResetTest, NoPoliceCarIsLeftRunning) {
    // Two lanes apart: a car never appears next to another in its lane.
    testing_support::ScriptedRandom draws;
    draws.Int(0).Int(0).Int(1).Int(0);
    ASSERT_TRUE(Run().GetEnemyRandomController().front()->Run());
    ASSERT_TRUE(Run().GetEnemyRandomControllerXL()->Run());
    SaveMe();

    for (const ControllerEnemyRandom* car : Run().GetEnemyRandomController()) EXPECT_FALSE(car->IsRunning());
    EXPECT_FALSE(Run().GetEnemyRandomControllerXL()->IsRunning());
    EXPECT_TRUE(Run().GetActiveEnemies().empty());
}

TEST_F(SaveMeResetTest, TheSideHitRecoveryAndTheChaseStartAgain) {
    StepSeconds(20.0);  // the race-start recovery is over
    ASSERT_TRUE(Race().SideHitRestored());
    ASSERT_FALSE(Run().GetEnemyFollowController()->running);
    SaveMe();
    StepFrames(1);

    EXPECT_FALSE(Race().SideHitRestored());
    EXPECT_TRUE(Run().GetEnemyFollowController()->running);
    EXPECT_NEAR(Race().sideHitCounterReset, Race().starterFirstSideHitCounterReset, 0.1f);
}

TEST_F(SaveMeResetTest, ThePaidSaveMeFeedsTheRacesSaveMeMission) {
    SaveMe();
    SaveMe();
    EXPECT_FLOAT_EQ(Missions::Instance()->oneRaceMissionsProgress["SAVE_ME"], 2.0f);
}

TEST_F(SaveMeResetTest, TheRoadsTimingStartsOverFromTheRaceClock) {
    StepSeconds(5.0);
    SaveMe();
    const PatternSystem* road = PatternSystem::Instance();
    EXPECT_FLOAT_EQ(road->crossTime, Run().raceTime);
    EXPECT_FLOAT_EQ(road->tunnelTime, Run().raceTime);
}

TEST_F(SaveMeResetTest, InsideARandomTunnelTheDistrictStaysAndNoThemeChangeIsHeard) {
    // The last race left its district behind a tunnel; the next race has not changed theme.
    PatternSystem* road = PatternSystem::Instance();
    road->lastTheme = 2;
    SaveMe();
    Run().ResetGame();
    ASSERT_TRUE(PlayRace());
    ASSERT_EQ(road->theme, 0);
    road->makeTunnel = true;  // a random tunnel of this race is being laid
    int changes = 0;
    road->OnThemeChanged.Add([&changes] { ++changes; });
    SaveMe();

    EXPECT_EQ(road->theme, 0);
    EXPECT_EQ(changes, 0);
}

}  // namespace
