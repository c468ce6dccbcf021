/*
 * Checks how the chasing car repeats the player's lane changes, matches the run's speed, drops
 * back, enters a chase and skids once the player is dead. The tests put both cars at chosen
 * positions, then either step whole frames or call UpdateSpeed directly to see a single update.
 * Lane inputs wait in `input` with their places in `inputPos`, so the order of PlacePlayer and
 * PushInput calls decides where a change is replayed. The speed figures rest on the run speed of
 * 20 and the step of 0.1 given in SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;
using D = Controller::DirectionInput;

// The run's chasing car, chasing, with the player's car standing in the middle lane at z 100.
class ControllerEnemyFollowTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        chaser = EnemyManager::Instance()->FollowerEnemy();
        // The fixture has to hand over a chaser that is already running, since an idle one ignores
        // pushed inputs.
        ASSERT_TRUE(chaser->IsRunning());
        Run().speedAdd = 0.1f;
        Race().speed = 20.0f;
    }
    // Sets the position and positionStand together, as the two must agree on the lane, and clears
    // the flags of an earlier chase. Call it before PushInput, because it resets the inputs.
    void PlaceChaser(float z) {
        const glm::vec3 p = chaser->transform()->position();
        chaser->transform()->SetPosition({0.0f, p.y, z});
        chaser->positionStand = P::Middle;
        chaser->stoping = false;
        chaser->reachingPlayer = false;
        chaser->ResetInputs();
    }
    // The z at which each lane change began while the car drives for `seconds`.
    std::vector<float> LaneChangesWithin(double seconds) {
        std::vector<float> at;
        P lane = chaser->positionStand;
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            // Read before the step, so the recorded z is where the car stood when the changing
            // frame began, up to one frame's travel from the exact spot.
            const float z = chaser->transform()->position().z;
            StepFrames(1);
            if (chaser->positionStand != lane) at.push_back(z);
            lane = chaser->positionStand;
        }
        return at;
    }

    ControllerEnemyFollow* chaser = nullptr;
};

TEST_F(ControllerEnemyFollowTest, ThePlayersLaneChangesAreReplayedWhereThePlayerMadeThem) {
    PlaceChaser(90.0f);
    PlacePlayer(P::Middle, 100.0f);
    // The input is stored with the player's place at this moment, z 100, so the player must be
    // moved before each push and not after it.
    chaser->PushInput(D::Left);
    PlacePlayer(P::Middle, 120.0f);
    chaser->PushInput(D::Right);
    PlacePlayer(P::Middle, 150.0f);
    // At a speed of 20 or more, two seconds carry the chaser from 90 to about 130 or beyond, past
    // both marks.
    const std::vector<float> at = LaneChangesWithin(2.0);
    ASSERT_EQ(at.size(), 2u);
    // 22/60, about 0.37, is one frame's travel at the closing speed of 22, the finest a change can
    // be placed.
    EXPECT_GE(at[0], 100.0f - 22.0f / 60.0f);
    EXPECT_LT(at[0], 100.0f + 22.0f / 60.0f);
    EXPECT_GE(at[1], 120.0f - 22.0f / 60.0f);
    EXPECT_LT(at[1], 120.0f + 22.0f / 60.0f);
    EXPECT_EQ(chaser->positionStand, P::Middle);
}

TEST_F(ControllerEnemyFollowTest, AChangeThatBouncedBackIsNotReplayed) {
    PlaceChaser(90.0f);
    PlacePlayer(P::Middle, 100.0f);
    chaser->PushInput(D::Left);
    PlacePlayer(P::Middle, 120.0f);
    chaser->PushInput(D::Right);
    // Takes back the newest input, the Right, and leaves the Left at z 100 waiting.
    chaser->PopInput();
    PlacePlayer(P::Middle, 150.0f);
    const std::vector<float> at = LaneChangesWithin(2.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 100.0f, 22.0f / 60.0f);
    EXPECT_EQ(chaser->positionStand, P::Left);
}

TEST_F(ControllerEnemyFollowTest, InputsAreIgnoredWhileIdleAndClearedWhenADropBackEnds) {
    // Makes the car idle at once, without the gradual drop back that Stop begins.
    chaser->EndStop();
    chaser->PushInput(D::Left);
    EXPECT_TRUE(chaser->input.empty());

    // Set by hand so that the empty queue below is due to the Null input and not to an idle car.
    chaser->running = true;
    chaser->PushInput(D::Null);
    EXPECT_TRUE(chaser->input.empty());
    chaser->Stop();
    EXPECT_TRUE(chaser->stoping);
    chaser->PushInput(D::Left);
    chaser->PushInput(D::Right);
    // A car that is dropping back still counts as running and records inputs. Both queues must
    // stay the same length, as each input belongs to one place.
    EXPECT_EQ(chaser->input.size(), 2u);
    EXPECT_EQ(chaser->inputPos.size(), 2u);
    // A speed this low is used up by a single update, since the step down is 0.2, so the drop back
    // ends in the very next call.
    chaser->speedMove = 0.1f;
    chaser->reachingPlayer = false;
    chaser->UpdateSpeed();
    EXPECT_FALSE(chaser->IsRunning());
    EXPECT_TRUE(chaser->input.empty());
    EXPECT_TRUE(chaser->inputPos.empty());
}

TEST_F(ControllerEnemyFollowTest, ItClosesInFasterThenEasesToTheRunSpeedWithinAFifteenthOfASecond) {
    ASSERT_FLOAT_EQ(chaser->speedInc, 2.0f);
    const float gap = Run().GetEnemyFollowDistance();
    // Three units beyond the follow distance, so the car still has to close in, at the run speed
    // of 20 plus speedInc of 2.
    PlaceChaser(kPlayerZ - gap - 3.0f);
    chaser->reachingPlayer = true;
    chaser->slowingDown = false;
    chaser->deltaTime = 0.0f;
    StepFrames(1);  // a frame's time for the easing
    chaser->UpdateSpeed();
    EXPECT_FLOAT_EQ(chaser->speedMove, 22.0f);
    // Exactly at the follow distance the easing from 22 to 20 begins.
    PlaceChaser(kPlayerZ - gap);
    chaser->reachingPlayer = true;
    std::vector<float> speeds;
    // No frames are stepped here, so each call reuses the last frame's 1/60 s, and four calls make
    // 1/15 s. The bound of 6 leaves room for an easing that is too slow to show up in the count.
    for (int step = 0; step < 6 && chaser->reachingPlayer; ++step) {
        chaser->UpdateSpeed();
        speeds.push_back(chaser->speedMove);
    }
    EXPECT_FALSE(chaser->reachingPlayer);
    ASSERT_EQ(speeds.size(), 4u) << "4 frames of 1/60 s";
    EXPECT_FLOAT_EQ(speeds[0], 21.75f);
    EXPECT_FLOAT_EQ(speeds.back(), 20.0f);
}

TEST_F(ControllerEnemyFollowTest, AStopDropsBackByItsStepAndGivesTheSideHitCreditBack) {
    PlaceChaser(kPlayerZ - 4.0f);
    chaser->speedMove = 20.0f;
    Race().sideHit = 1.0f;
    chaser->Stop();
    chaser->UpdateSpeed();
    // One update takes off 0.2, twice the speedAdd of 0.1.
    EXPECT_FLOAT_EQ(chaser->speedMove, 19.8f);
    EXPECT_TRUE(chaser->IsRunning());
    // Just over 1 unit behind the camera the drop back is over. The speed is still near 20 here,
    // so it is the position that ends it.
    chaser->transform()->SetPosition({0.0f, 0.0f, CameraFollow::Instance()->transform()->position().z - 1.1f});
    chaser->UpdateSpeed();
    EXPECT_FALSE(chaser->IsRunning());
    EXPECT_FLOAT_EQ(Race().sideHit, Race().sideHitMax);
}

TEST_F(ControllerEnemyFollowTest, TheFirstChaseStartsInPlaceLaterOnesThreeFramesOnLevelWithTheCamera) {
    // Disabling and enabling makes the next Run count as the first chase again.
    chaser->Disable();
    chaser->Enable();
    // Off the lane's centre on purpose, so that any snap onto a lane would show.
    const glm::vec3 intro{0.5f, 0.0f, 60.0f};
    chaser->transform()->SetPosition(intro);
    chaser->StartCoroutine(chaser->Run());
    EXPECT_TRUE(chaser->reachingPlayer);
    const glm::vec3 atStart = chaser->transform()->position();
    EXPECT_NEAR(atStart.x, intro.x, 1e-5);
    EXPECT_NEAR(atStart.y, intro.y, 1e-5);
    EXPECT_NEAR(atStart.z, intro.z, 1e-5);

    chaser->EndStop();
    chaser->reachingPlayer = false;
    PlacePlayer(P::Left, kPlayerZ);
    chaser->StartCoroutine(chaser->Run());
    EXPECT_FALSE(chaser->reachingPlayer);
    chaser->updateAction = false;
    // Two frames are too few and four are enough, which brackets the wait of three.
    StepFrames(2);
    EXPECT_FALSE(chaser->reachingPlayer);
    StepFrames(2);
    EXPECT_TRUE(chaser->reachingPlayer);
    const glm::vec3 p = chaser->transform()->position();
    EXPECT_FLOAT_EQ(p.x, LaneX(P::Left));
    EXPECT_FLOAT_EQ(p.z, kPlayerZ + CameraFollow::Instance()->TargetDistance());
    // Puts the bottom of the box on the ground. A box 1 high with its centre at 0.5 gives 0.5 -
    // 0.5, so the car's origin sits at ground height.
    EXPECT_FLOAT_EQ(p.y, Player().GetGroundHeight() + chaser->GetBoxSize().y * 0.5f - chaser->GetBoxCenter().y);
}

TEST_F(ControllerEnemyFollowTest, AfterThePlayersDeathItSkidsAFewDegreesAwayFromTheEdgeAndIsThrown) {
    for (P lane : {P::Right, P::Left, P::Middle}) {
        SCOPED_TRACE(static_cast<int>(lane));
        // Each pass leaves the car thrown and turned and the player dead, so all of that is undone
        // before the next lane.
        chaser->DisablePhysics();
        chaser->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        chaser->transform()->SetPosition({LaneX(lane), 0.0f, kPlayerZ - 4.0f});
        chaser->positionStand = lane;
        chaser->angleSkid = 0.0f;
        chaser->running = true;
        chaser->updateAction = true;
        Race().life = 1.0f;
        // One frame with the player alive, so that the death is met as a change during the chase.
        StepFrames(1);
        KillPlayer();
        StepFrames(1);
        EXPECT_FALSE(chaser->IsRunning());
        EXPECT_FALSE(chaser->PhysicsEnabled()) << "it skids first";
        StepFrames(60);
        EXPECT_TRUE(chaser->PhysicsEnabled());
        const float angle = std::abs(chaser->angleSkid);
        // The skid is a whole number of degrees from 5 to 9. On the outer lanes the sign turns the
        // car inwards, negative on the right and positive on the left; in the middle either sign
        // will do.
        EXPECT_GE(angle, 5.0f);
        EXPECT_LE(angle, 9.0f);
        EXPECT_EQ(angle, std::round(angle));
        if (lane == P::Right) {
            EXPECT_LT(chaser->angleSkid, 0.0f);
        } else if (lane == P::Left) {
            EXPECT_GT(chaser->angleSkid, 0.0f);
        }
    }
}

TEST_F(ControllerEnemyFollowTest, TouchingACarDoesNothingToTheChasingCarButStopsARandomCar) {
    ControllerEnemyRandom& police = Police(0);
    // Placed running, so that the stop checked at the end is the work of EnemyHit.
    Place(police, P::Middle, kPlayerZ - 4.0f);
    chaser->EnemyHit(police.transform());
    chaser->EnemyHit(Player().transform());
    EXPECT_TRUE(chaser->IsRunning());
    EXPECT_FALSE(chaser->PhysicsEnabled());
    police.EnemyHit(chaser->transform());
    EXPECT_FALSE(police.IsRunning());
}

}  // namespace
