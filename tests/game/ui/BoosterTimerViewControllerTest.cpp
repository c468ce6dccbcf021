#include <gtest/gtest.h>

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/BoosterTimerViewController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class NitroTimerBarTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    float ValueWithSprintLeft(float seconds) {
        Run().GetPlayerController()->sprintTime = seconds;
        StepFrames(1);
        return BoosterTimerViewController::Instance()->sprintBarValue;
    }
};

TEST_F(NitroTimerBarTest, EmptiesOverTheLargestTimeLeftSeen) {
    const BoosterTimerViewController* timers = BoosterTimerViewController::Instance();

    EXPECT_FLOAT_EQ(ValueWithSprintLeft(2.0f), 1.0f);
    EXPECT_TRUE(timers->nitroEnable);
    ASSERT_NE(timers->currentBooster, nullptr);
    EXPECT_EQ(timers->currentBooster->typeItem, Item::TypeItem::ItemSprint);
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(1.0f), 0.5f);
    // Extended past its full length, the bar is full again.
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(1.0f), 0.25f);

    EXPECT_FLOAT_EQ(ValueWithSprintLeft(0.0f), 0.0f);
    EXPECT_FALSE(timers->nitroEnable);
    EXPECT_FALSE(timers->sprintBar->activeSelf());
}

}  // namespace
