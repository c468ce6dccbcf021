/*
 * Checks that SetGameSettings finds the boss scheduler and the road in the world and overwrites
 * the values they hold.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/GameSettingsValidator.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BossManager.h"
#include "tests/support/WorldFixture.h"

namespace {

class GameSettingsValidatorTest : public testing_support::WorldFixture {};

TEST_F(GameSettingsValidatorTest, BossesComeWheneverTheyMayAndThemesLastFortyFiveToSeventyFiveSeconds) {
    BossManager* bosses = Make("GameController")->AddComponent<BossManager>();
    PatternSystem* road = Make("PatternSystemManager")->AddComponent<PatternSystem>();
    // Both start far outside the expected range, so 45 and 75 can only come from the call below.
    road->themeMinTime = 5.0f;
    road->themeMaxTime = 8.0f;

    GameSettingsValidator::SetGameSettings();

    EXPECT_FLOAT_EQ(bosses->bossAppearanceProbability, 100.0f);
    EXPECT_FLOAT_EQ(road->themeMinTime, 45.0f);
    EXPECT_FLOAT_EQ(road->themeMaxTime, 75.0f);
}

TEST_F(GameSettingsValidatorTest, ASceneWithoutTheBossSchedulerStillGetsItsThemeTimes) {
    // The object exists but carries no BossManager, and that must not keep the road from being
    // set.
    Make("GameController");
    PatternSystem* road = Make("PatternSystemManager")->AddComponent<PatternSystem>();
    road->themeMinTime = 5.0f;

    GameSettingsValidator::SetGameSettings();

    EXPECT_FLOAT_EQ(road->themeMinTime, 45.0f);
}

}  // namespace
