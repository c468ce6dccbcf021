#include <gtest/gtest.h>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// Each item kind's last-appearance stamp and its minimum gap.
struct Window {
    const char* kind;
    float GameController::*last;
    float GameController::*gap;
};

constexpr Window kWindows[] = {
    {"mission symbol", &GameController::missionSymbolTime, &GameController::missionSymbolMinTime},
    {"magic box", &GameController::magicBoxTime, &GameController::magicBoxMinTime},
    {"collect item", &GameController::collectTime, &GameController::collectMinTime},
    {"bill", &GameController::billTime, &GameController::billMinTime},
    {"vertical obstacle", &GameController::verticalObstacleTime, &GameController::verticalObstacleMinTime},
    {"vertical coins", &GameController::verticalCoinsTime, &GameController::verticalCoinsMinTime},
};

class ItemWindowsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
    }

    // Every window opens once the race clock passes a third of its gap: the stamps stand
    // that far before the clock's zero.
    static void ExpectAllOpenAtAThirdOfTheirGap() {
        for (const Window& w : kWindows) {
            SCOPED_TRACE(w.kind);
            EXPECT_FLOAT_EQ(-(Run().*w.last), Run().*w.gap / 1.5f);
        }
        EXPECT_EQ(Run().magicBoxCount, 0);
    }
};

TEST_F(ItemWindowsTest, ARaceStartOpensEachWindowAtAThirdOfItsGap) {
    float gap = 30.0f;
    for (const Window& w : kWindows) Run().*w.gap = gap++;
    Run().magicBoxCount = 2;
    ASSERT_TRUE(PlayRace());
    ExpectAllOpenAtAThirdOfTheirGap();
}

TEST_F(ItemWindowsTest, TheSceneOpensTheMissionSymbolAfter5SecondsAndTheBoxAfter20) {
    ASSERT_TRUE(PlayRace());
    EXPECT_FLOAT_EQ(-Run().missionSymbolTime, 10.0f);
    EXPECT_FLOAT_EQ(-Run().magicBoxTime, 40.0f);
    EXPECT_FLOAT_EQ(-Run().verticalObstacleTime, 10.0f);
    EXPECT_FLOAT_EQ(-Run().verticalCoinsTime, 40.0f);
}

// A save-me carries the windows, the police count and the speed steps on; closing the race
// reopens the windows and clears the steps.
TEST_F(ItemWindowsTest, ASaveMeCarriesTheProgressionOnAndEndPlayingReopensTheWindows) {
    ASSERT_TRUE(PlayRace());
    StepSeconds(3.0);
    for (const Window& w : kWindows) Run().*w.last = 2.5f;
    Run().magicBoxCount = 1;
    Run().countAddSpeed = 4;
    Run().numEnemies = 2;
    Run().enemyWaves = true;

    KillPlayer();
    Run().SaveMe();
    StepFrames(1);
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.kind);
        EXPECT_EQ(Run().*w.last, 2.5f);
    }
    EXPECT_EQ(Run().magicBoxCount, 1);
    EXPECT_EQ(Run().countAddSpeed, 4);
    EXPECT_EQ(Run().numEnemies, 2);
    EXPECT_TRUE(Run().enemyWaves);

    Run().EndPlaying();
    EXPECT_EQ(Run().raceTime, 0.0f);
    ExpectAllOpenAtAThirdOfTheirGap();
    EXPECT_EQ(Run().countAddSpeed, 0);
}

}  // namespace
