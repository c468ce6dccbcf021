/*
 * Plays the intro that runs between the menu and the race, in which a police car closes in behind
 * the player's vehicle. One test checks the normal ending; the others place the vehicle too far
 * away to be caught and check that a time limit still starts the race.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class IntroTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
    }

    // Distance along z from the chasing car to the vehicle, positive while the chaser is behind.
    static float ChaseGap() {
        const float vehicle = ShopCharacter::Instance()->GetPlayer()->transform()->position().z;
        return vehicle - EnemyManager::Instance()->FollowerEnemy()->transform()->position().z;
    }
};

TEST_F(IntroTest, ThePoliceCarClosesInBehindTheVehicleBeforeTheRaceStarts) {
    const float started = engine::Time::time();
    ASSERT_TRUE(PlayRace());

    // The race starts only after the camera's intro clip "Ini" (3 s in the scene) has run.
    EXPECT_GE(engine::Time::time() - started, 3.0f);
    EXPECT_NEAR(ChaseGap(), 4.0f, 0.1f);
    EXPECT_TRUE(Run().IsPlaying());
    EXPECT_TRUE(CameraFollow::Instance()->IsLookingForward());
}

TEST_F(IntroTest, AnIntroWhoseCarsCannotMeetStillEndsInARace) {
    ShopCharacter::Instance()->GetPlayer()->transform()->SetPosition({0.0f, 0.1f, 100000.0f});

    EXPECT_TRUE(PlayRace(2.0 * GameController::kIntroWaitLimit + 10.0));
}

TEST_F(IntroTest, TheIntroLimitIsGameTimeHoweverLongTheFramesAre) {
    ShopCharacter::Instance()->GetPlayer()->transform()->SetPosition({0.0f, 0.1f, 100000.0f});
    const float started = engine::Time::time();
    GUIController::Instance()->Play();
    StepSeconds(2.0);  // the chasing car has begun to close in, at a sixtieth of a second a frame
    // The bound of ten limits only keeps the loop from running forever. Frames of 0.25 s are
    // fifteen times as long as the usual ones, so a limit counted in frames would overrun the time
    // allowed below.
    while (!Run().IsInitialized() && engine::Time::time() - started < 10.0f * GameController::kIntroWaitLimit)
        world().Frame(0.25);

    EXPECT_TRUE(Run().IsInitialized());
    EXPECT_LE(engine::Time::time() - started, 2.0f * GameController::kIntroWaitLimit + 3.0f);
}

}  // namespace
