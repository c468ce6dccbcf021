/*
 * Checks what takes a police car out of running and the state it is left in. A car can be stopped
 * by a hit, by another car or by falling behind the camera. The tests tell two endings apart: a
 * thrown car has its physics on and is not available, while a car stopped without a throw is
 * available at once. Several tests therefore call DisablePhysics and Place to turn a wreck back
 * into a running car before the next stop.
 */
#include <gtest/gtest.h>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;

class ControllerEnemyRandomStopTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
    }
};

// The pool shares one start position, so the cars touch from the first frame. If such a contact
// threw or pushed them, the pool would have no available car when the first launch is asked for.
TEST_F(ControllerEnemyRandomStopTest, TheCarsSetDownTogetherAtTheStartAreAllAvailableAndTheFirstLaunchSucceeds) {
    StepFrames(10);  // they overlap one another at the start position all this while
    for (ControllerEnemyRandom* car : EnemyManager::Instance()->randomEnemies) {
        SCOPED_TRACE(car->gameObject()->name);
        EXPECT_TRUE(car->isAvailable());
        EXPECT_EQ(car->transform()->position(), Run().posStartEnemies);
    }
    EXPECT_TRUE(Large().isAvailable());
    EXPECT_TRUE(Police(0).Run());
}

TEST_F(ControllerEnemyRandomStopTest, ASprintHitStopsTheCarWhereItIsAndTheNextStopThrowsItAgain) {
    ControllerEnemyRandom& car = Police(0);
    Place(car, P::Middle, kPlayerZ + 2.0f);
    Player().sprintTime = 5.0f;
    car.EnemyHit(Player().transform());
    EXPECT_FALSE(car.IsRunning());
    EXPECT_FALSE(car.PhysicsEnabled());
    EXPECT_TRUE(car.isAvailable());
    EXPECT_TRUE(car.deadPhysics);

    Player().sprintTime = 0.0f;
    // The sprint hit leaves deadPhysics set. Placed on the road again and hit without a sprint,
    // the car must still be thrown, so the flag may not carry over to the next stop.
    Place(car, P::Middle, kPlayerZ + 2.0f);
    car.EnemyHit(Player().transform());
    EXPECT_TRUE(car.PhysicsEnabled());
    EXPECT_FALSE(car.isAvailable());
}

// The answer comes from comparing enemyHit with the name of the player's object, and only while
// the car runs. A second Stop on a wreck must not change it, even though enemyHit names the player
// by then.
TEST_F(ControllerEnemyRandomStopTest, OnlyARunningCarsStopSaysWhetherThePlayerStoppedIt) {
    ControllerEnemyRandom& car = Police(0);
    Place(car, P::Middle, kPlayerZ + 2.0f);
    car.enemyHit = "an obstacle";
    car.Stop(glm::vec3(0.0f));
    EXPECT_FALSE(car.stopByPlayer);
    car.enemyHit = Player().gameObject()->name;
    car.Stop(glm::vec3(0.0f));
    EXPECT_FALSE(car.stopByPlayer) << "the wreck is still one";

    // enemyHit still holds the player's name from above, so running again is all that is needed
    // for the answer to become true.
    car.DisablePhysics();
    Place(car, P::Middle, kPlayerZ + 2.0f);
    car.Stop(glm::vec3(0.0f));
    EXPECT_TRUE(car.stopByPlayer);
}

TEST_F(ControllerEnemyRandomStopTest, AStopHitFromAboveThrowsWithTheAirImpulse) {
    ControllerEnemyRandom& car = Police(0);
    Place(car, P::Middle, kPlayerZ + 2.0f);
    car.isGrounded = true;
    car.groundHeight = 0.0f;
    car.forceMag = car.forceMagDefault;
    // The hit point, 0.2 above the bottom of the car's box, is the same in both halves; only
    // isGrounded differs, and that alone decides which impulse is used.
    car.Stop({0.0f, car.GetBoxMin().y + 0.2f, 0.0f});
    EXPECT_FLOAT_EQ(car.forceMag, car.forceMagDefault) << "on the road nothing counts as from above";

    car.DisablePhysics();
    Place(car, P::Middle, kPlayerZ + 2.0f);
    car.isGrounded = false;
    car.Stop({0.0f, car.GetBoxMin().y + 0.2f, 0.0f});
    EXPECT_FLOAT_EQ(car.forceMag, car.forceMagAir);
}

TEST_F(ControllerEnemyRandomStopTest, ACarLeftBehindTheCameraIsStoppedAndAvailableInTheSameFrame) {
    ControllerEnemyRandom& near = Police(0);
    ControllerEnemyRandom& far = Police(1);
    const float cameraZ = CameraFollow::Instance()->transform()->position().z;
    // The limit is 5 behind the camera, and the two cars stand 0.1 on either side of it. Separate
    // lanes keep them from touching, which would stop them for another reason.
    Place(near, P::Left, cameraZ - 4.9f);
    Place(far, P::Right, cameraZ - 5.1f);
    StepFrames(1);
    EXPECT_TRUE(near.IsRunning());
    EXPECT_FALSE(far.IsRunning());
    EXPECT_FALSE(far.PhysicsEnabled());
    EXPECT_TRUE(far.isAvailable());
}

// EnemyHit acts on the car it is called on, with the other car as the cause. At least one of the
// two has to be running for anything to happen, and it does not matter which.
TEST_F(ControllerEnemyRandomStopTest, TwoStoppedCarsDoNothingToEachOtherARunningOneIsStoppedByAnyCar) {
    ControllerEnemyRandom& a = Police(0);
    ControllerEnemyRandom& b = Police(1);
    Place(a, P::Middle, kPlayerZ + 20.0f, false);
    Place(b, P::Middle, kPlayerZ + 20.0f, false);
    a.EnemyHit(b.transform());
    EXPECT_FALSE(a.PhysicsEnabled());
    // Set directly, without Place, so that the running flag is the only thing that differs from
    // the contact before.
    b.running = true;
    a.EnemyHit(b.transform());
    EXPECT_TRUE(a.PhysicsEnabled()) << "a running car's touch throws even a stopped one";
    b.EnemyHit(a.transform());
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(ControllerEnemyRandomStopTest, TheMagnetShowsWithinThirtyOfThePlayerWhileClosingIn) {
    ControllerEnemyRandom& car = Police(0);
    ASSERT_NE(car.magnet, nullptr);
    Place(car, P::Right, kPlayerZ + 31.0f);
    car.updateAction = true;
    // With no speed of its own and a run speed close to zero the car hardly moves in the frame, so
    // the distances of 31 and 29 still hold when the magnet is decided.
    car.speedMove = 0.0f;
    Race().starterSpeed = 0.001f;
    StepFrames(1);
    EXPECT_FALSE(car.magnet->activeSelf());
    Place(car, P::Right, kPlayerZ + 29.0f);
    car.updateAction = true;
    StepFrames(1);
    EXPECT_TRUE(car.magnet->activeSelf());
    car.Stop(glm::vec3(0.0f));
    EXPECT_FALSE(car.magnet->activeSelf());
}

}  // namespace
