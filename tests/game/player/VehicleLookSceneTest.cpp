/*
 * Takes the shipped scene from the menu into a race and checks what surrounds the car: the
 * camera's move into place, the nitro, coin and shield effects, and the animator's flags. The
 * effect objects sit in one shared pool, and the car's particles component is what the tests use
 * to show them. The menu is loaded first and a run started from it before the car is read, because
 * the car comes from the running game.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/AnimatorController.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/CharacterParticlesPool.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The shipped game scene from the menu into a race: the camera, the car's effects and its animator.
class VehicleLookSceneTest : public testing_support::GameSceneFixture {
protected:
    static Controller& Car() { return *Run().GetPlayerController(); }
    static CharacterParticlesPool& Pool() { return *CharacterParticlesPool::Instance(); }
};

TEST_F(VehicleLookSceneTest, TheCameraGlidesIntoPlaceThenFollowsTheCar) {
    LoadMenu();
    GUIController::Instance()->Play();
    CameraFollow& camera = *CameraFollow::Instance();
    bool glided = false;
    // The cap of 1200 frames ends the wait if the run never initialises, and the assertion after
    // the loop then fails.
    for (int frame = 0; frame < 1200 && !Run().IsInitialized(); ++frame) {
        StepFrames(1);
        // Once true the flag stays true, so a single frame with both start and target set is
        // enough.
        glided = glided || (camera.start && camera.target);
    }
    ASSERT_TRUE(Run().IsInitialized());
    EXPECT_TRUE(glided);
    for (int frame = 0; frame < 1200 && camera.start; ++frame) StepFrames(1);
    EXPECT_FALSE(camera.start);
    StepSeconds(1.0);
    const glm::vec3 car = Car().transform()->position();
    EXPECT_NEAR(camera.transform()->position().z, car.z + camera.distance, 1e-3f);
}

TEST_F(VehicleLookSceneTest, ARaceHangsTheEffectsOnTheCarAndTheNitroSprintShowsItsFlames) {
    LoadMenu();
    StartRace();
    ASSERT_NE(Car().particles, nullptr);
    ASSERT_NE(Car().GetAnimatorController(), nullptr);
    EXPECT_EQ(Pool().nitro->transform()->parent(), Car().particles->nitroPosition);
    EXPECT_TRUE(Car().GetAnimatorController()->characterAnimator->GetBool("run"));

    Run().raceTapTurbo = 3;
    Car().PerformImpulse();
    StepFrames(1);
    EXPECT_TRUE(Pool().nitro->activeInHierarchy());
    EXPECT_TRUE(Car().particles->IsNitroActive());
    EXPECT_TRUE(Pool().startNitro->activeInHierarchy());
    // Flames need some running time before they hold particles, so the count is read half a second
    // later than the active flags.
    StepSeconds(0.5);
    EXPECT_GT(Pool().nitroFires[0]->GetComponent<engine::ParticleSystem>()->particleCount(), 0);

    Race().Pause();
    EXPECT_TRUE(Pool().nitro->GetComponent<engine::ParticleSystem>()->isPaused());
    Race().Resume();
    EXPECT_FALSE(Pool().nitro->GetComponent<engine::ParticleSystem>()->isPaused());
}

TEST_F(VehicleLookSceneTest, ACoinTakenInARaceShowsItsSparkleAtTheCoin) {
    LoadMenu();
    StartRace();
    const glm::vec3 coin = Car().transform()->position() + glm::vec3(0.0f, 0.5f, 2.0f);
    Car().particles->EnableCoin(coin);
    EXPECT_TRUE(Pool().coin->activeInHierarchy());
    EXPECT_NEAR(Pool().coin->transform()->position().z, coin.z, 1e-3f);
    // A tenth of a second past the sparkle's own duration keeps the check away from the very frame
    // on which it ends.
    StepSeconds(Car().particles->coinDuration + 0.1f);
    EXPECT_FALSE(Pool().coin->activeInHierarchy());
}

TEST_F(VehicleLookSceneTest, ClosingARunHidesTheEffectsAndIdlesTheCar) {
    LoadMenu();
    StartRace();
    Car().particles->EnableShield();
    Race().ResetController();
    // activeSelf reads the shield's own switch, so hiding a parent would not be enough to pass.
    EXPECT_FALSE(Pool().shield->activeSelf());
    EXPECT_TRUE(Car().GetAnimatorController()->characterAnimator->GetBool("idle"));
}

}  // namespace
