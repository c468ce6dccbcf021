/*
 * Drives one police car through its speed rules at a run speed of 20 and checks the speed that
 * each rule leaves. SetUp places the car 30 ahead of the player, closing in, and the first tests
 * call UpdateSpeed directly, so no frame passes between the steps. The tests reach the other
 * states by setting reachingPlayer, raceTime and reachedPlayerTime by hand. The last test plays
 * whole frames instead, to follow the car from the player's death through the skid to the throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;

// A car of the pool in the right lane, its speed rules run one step per call, at a run speed of 20.
class ControllerEnemyRandomSpeedTest : public testing_support::PoliceFixture {
protected:
    // The car is enabled at the start position first and placed on the road afterwards; the other
    // order would undo the placing. zPlayer and zReach both begin at the player's z, so the reach
    // later moves by exactly as much as the player does.
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        Run().speedAdd = 0.1f;
        Run().countAddSpeed = 0;
        Run().speedMax = 30.0f;
        Race().starterSpeed = 20.0f;
        Race().speed = 20.0f;
        Run().tutorial = false;
        car = &Police(0);
        car->EnableAt(Run().posStartEnemies);
        Place(*car, P::Right, kPlayerZ + 30.0f);
        car->zPlayer = kPlayerZ;
        car->zReach = kPlayerZ;
        car->speedMove = 20.0f;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) car->UpdateSpeed();
    }

    ControllerEnemyRandom* car = nullptr;
};

TEST_F(ControllerEnemyRandomSpeedTest, ClosingInSlowsByTheStepDownToAShareOfTheRunSpeed) {
    // The other expected speeds build on this step: slowing takes it once (20 - 0.4 = 19.6),
    // speeding up adds it twice (10 + 0.8 = 10.8) and falling back takes a tenth of it (20 - 0.04
    // = 19.96).
    EXPECT_FLOAT_EQ(car->speedAdd, 0.4f);
    struct Case {
        const char* what;
        bool tutorial;
        float floor;
    };
    // The floor is half the run speed in a race and a third of it in the tutorial.
    for (const Case& c : std::vector<Case>{{"a race", false, 10.0f}, {"the tutorial", true, 20.0f / 3.0f}}) {
        SCOPED_TRACE(c.what);
        Run().tutorial = c.tutorial;
        car->speedMove = 20.0f;
        Steps(1);
        EXPECT_FLOAT_EQ(car->speedMove, 19.6f);
        // From 19.6 the race floor takes 24 more steps and the tutorial floor 33, so 100 steps
        // show that the speed stops at the floor and does not go below it.
        Steps(100);
        EXPECT_FLOAT_EQ(car->speedMove, c.floor);
        EXPECT_TRUE(car->reachingPlayer);
    }
}

// Each cause is tried alone and wins over the slowing that closing in would otherwise bring. The
// second step checks the cap: 19.5 + 0.8 would be 20.3, but the run speed of 20 is the limit.
TEST_F(ControllerEnemyRandomSpeedTest, ACarHeldUpFromBehindOrAtARampSpeedsUpToTheRunSpeed) {
    struct Case {
        const char* what;
        std::function<void()> cause;
    };
    const std::vector<Case> cases = {
        {"a car follows closely", [&] { car->reachingPlayerBlocked = true; }},
        {"a ramp ahead", [&] {
             Lay(Item::TypeItem::Obstacle, {LaneX(P::Right), 0.0f, car->GetBoxMax().z + 4.0f}, {1.0f, 1.0f, 1.0f},
                 false, true);
         }},
        {"on a ramp", [&] { car->rampIn = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.cause();
        car->speedMove = 10.0f;
        Steps(1);
        EXPECT_FLOAT_EQ(car->speedMove, 10.8f);
        car->speedMove = 19.5f;
        Steps(1);
        EXPECT_FLOAT_EQ(car->speedMove, 20.0f);
        car->reachingPlayerBlocked = car->rampIn = false;
        ClearRoad();
    }
}

// The car stands 30 ahead. With the player moved by 29 the reach is one short of it and the
// closing in goes on; at 30 the reach meets the car and the closing in ends.
TEST_F(ControllerEnemyRandomSpeedTest, TheReachMovesWithThePlayerAndEndsTheClosingInWithoutASpeedChange) {
    PlacePlayer(P::Middle, kPlayerZ + 29.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(car->zReach, kPlayerZ + 29.0f);
    EXPECT_TRUE(car->reachingPlayer);
    // Taken after the first step, which still slowed the car. The step that ends the closing in
    // must neither slow it again nor start to catch up.
    const float before = car->speedMove;
    // A race time of its own, so that finding 12 in reachedPlayerTime proves the moment was stored
    // in this step.
    Run().raceTime = 12.0f;
    PlacePlayer(P::Middle, kPlayerZ + 30.0f);
    Steps(1);
    EXPECT_FALSE(car->reachingPlayer);
    EXPECT_FLOAT_EQ(car->speedMove, before);
    EXPECT_FLOAT_EQ(car->reachedPlayerTime, 12.0f);
}

TEST_F(ControllerEnemyRandomSpeedTest, BesideThePlayerItKeepsPaceThenFallsBackUntilTheStayTime) {
    struct Case {
        const char* what;
        float raceTime;
        float reachedAt;
        bool tutorial;
        float after;
    };
    // The car keeps pace at 0.5 s and falls back at 1.1 s, which puts the start of the falling
    // back between them. The tutorial switches it off, and at a race time of 70 it is over.
    const std::vector<Case> cases = {
        {"0.5 s after reaching", 10.5f, 10.0f, false, 20.0f},
        {"1.1 s after reaching", 11.1f, 10.0f, false, 19.96f},
        {"1.1 s after reaching, in the tutorial", 11.1f, 10.0f, true, 20.0f},
        {"past the stay time", 70.0f, 10.0f, false, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->reachingPlayer = false;
        car->speedMove = 20.0f;
        car->reachedPlayerTime = c.reachedAt;
        Run().raceTime = c.raceTime;
        Run().tutorial = c.tutorial;
        Steps(1);
        // The tolerance has to stay well below 0.04, the whole difference between falling back and
        // keeping pace.
        EXPECT_NEAR(car->speedMove, c.after, 1e-4);
    }
}

TEST_F(ControllerEnemyRandomSpeedTest, BesideThePlayerItCatchesUpByTwoStepsOrSettlesOnTheSlowerSpeed) {
    car->reachingPlayer = false;
    // Late enough for the falling back to be over, so that it does not mix with the steps measured
    // here.
    Run().raceTime = 70.0f;
    car->speedMove = 15.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(car->speedMove, 15.8f);
    car->speedMove = 19.7f;
    Steps(1);
    EXPECT_FLOAT_EQ(car->speedMove, 20.0f);
    // Catching up goes by steps of 0.8, but a drop in the player's speed is taken over whole: 20
    // becomes 18 in one step, not 19.6.
    Race().speed = 18.0f;  // slowed by a side hit: the car goes straight down to it
    Steps(1);
    EXPECT_FLOAT_EQ(car->speedMove, 18.0f);
}

// The car drives its own frames on the road; the player's car stands at z 100.
class ControllerEnemyRandomDeathTest : public ControllerEnemyRandomSpeedTest {};

// The car is followed frame by frame, and the first fall in speed marks the start of the skid.
// From 20 it loses 0.4 a step, so it needs 38 steps to come to 4.8, at or below the limit of 5
// where it stops and is thrown. The 240 frames allowed leave ample time for the delay and the
// skid.
TEST_F(ControllerEnemyRandomDeathTest, AfterThePlayersDeathTheCarDrivesOnThenSkidsAwayFromTheEdgeAndIsThrown) {
    for (P lane : {P::Right, P::Left, P::Middle}) {
        SCOPED_TRACE(static_cast<int>(lane));
        ControllerEnemyRandom& c = *car;
        // The pass before ended with this car thrown and turned and with the player dead, so
        // physics, rotation, skid values and life are all put back before the next lane.
        c.DisablePhysics();
        Place(c, lane, kPlayerZ + 10.0f);
        c.transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        c.reachingPlayer = false;
        c.skidTime = c.speedEnd = -1.0f;
        c.angleSkid = 0.0f;
        c.speedMove = 20.0f;
        c.updateAction = true;
        Run().enemyStayTime = 0.0f;  // no falling back: the skid starts from the speed it drove at
        Race().life = 1.0f;
        StepFrames(1);
        KillPlayer();
        const float diedAt = engine::Time::time();
        float skidAt = -1.0f;
        float last = c.speedMove;
        std::vector<float> drops;
        for (int frame = 0; frame < 240 && c.IsRunning(); ++frame) {
            StepFrames(1);
            if (c.speedMove < last && skidAt < 0.0f) skidAt = engine::Time::time();
            // The frame in which the car stops is left out, since only the steps of the skid
            // itself are expected to be even.
            if (c.IsRunning() && c.speedMove < last) drops.push_back(last - c.speedMove);
            last = c.speedMove;
        }
        ASSERT_GT(skidAt, 0.0f);
        EXPECT_GE(skidAt - diedAt, 0.1f - 1e-3f);
        // Speeds are read only at the end of a frame, so the start of the skid may be noticed
        // late; two frames are allowed for that.
        EXPECT_LE(skidAt - diedAt, 0.5f + 2.0f / 60.0f);
        ASSERT_FALSE(drops.empty());
        for (float drop : drops) EXPECT_NEAR(drop, 20.0f / 50.0f, 1e-3);
        EXPECT_FLOAT_EQ(c.speedEnd, 20.0f);
        EXPECT_FALSE(c.IsRunning());
        EXPECT_TRUE(c.PhysicsEnabled()) << "thrown once its speed is 5 or less";
        EXPECT_LE(last, 5.0f + 1e-3f);
        // The size is a whole number of degrees from 30 to 59 in every lane. The sign depends on
        // the lane: negative from the right, positive from the left, and either one from the
        // middle.
        const float angle = std::abs(c.angleSkid);
        EXPECT_GE(angle, 30.0f);
        EXPECT_LE(angle, 59.0f);
        EXPECT_EQ(angle, std::round(angle));
        if (lane == P::Right) {
            EXPECT_LT(c.angleSkid, 0.0f);
        } else if (lane == P::Left) {
            EXPECT_GT(c.angleSkid, 0.0f);
        }
    }
}

}  // namespace
