/*
 * Drives one player car through lane changes, side hits, jumps and obstacle searches, then reads
 * back its lane, x, yaw and flags. A test either gives an input for a frame and steps on, or
 * plants the state by hand and calls a single check such as CheckSideCollision. The left lane lies
 * at x -1.8 and the middle at 0. A second car, registered as the run's enemyFollow, collects the
 * player's accepted moves in its input list, so that list shows which moves were passed on and
 * which were held back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarFixture;
using DI = Controller::DirectionInput;
using P = Controller::Position;

// An obstacle that carries a ramp part.
class RampedObstacle : public ObstacleType {
public:
    RampedObstacle() { isRamp = true; }
};

// Lanes, jumps and side hits on a flat road, with the chasing police car listening far
// behind. Inputs are given for one frame, as the input readers give them.
class ControllerLaneTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car->BlockInput();
        chaser = MakeCar<ControllerEnemyFollow>("Chaser", {0.0f, 0.1f, -40.0f});
        chaser->running = true;
        Run().enemyFollow = chaser;
    }
    // Sets the input back to Null after the step, so later StepFrames calls do not repeat the
    // move. On return the car has already taken the input and run one frame with it.
    void Give(DI input) {
        car->directInput = input;
        StepFrames(1);
        car->directInput = DI::Null;
    }
    float X() const { return car->transform()->position().x; }
    // Maps the angle to the range -180 to 180, so a turn to the left reads as negative: 350
    // becomes -10.
    float Yaw() const {
        const float y = car->transform()->localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    // Changes x only and sets the lane separately, because the lane is the one the car is heading
    // for, not one worked out from x. That lets a test put the car at 1.7 with lane Right, still
    // on its way there.
    void PlaceAt(float x, P lane) {
        const glm::vec3 p = car->transform()->position();
        car->transform()->SetPosition({x, p.y, p.z});
        car->SetPositionStand(lane);
    }

    ControllerEnemyFollow* chaser = nullptr;
};

TEST_F(ControllerLaneTest, InsideTheMiddleWindowTheCarDoesNotSteerAndTheNextMoveSnapsItToTheCentre) {
    // An offset of 0.2 is small enough that no steering starts: one frame puts x at 0 while
    // direction stays zero.
    PlaceAt(0.2f, P::Middle);
    StepFrames(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(car->direction, glm::vec3(0.0f));
    EXPECT_TRUE(car->IsCenteredOnLane()) << "the snap is spent by the move";
}

TEST_F(ControllerLaneTest, AChangeToTheLeftTurnsInTheFirstHalfAndLandsExactlyOnTheLane) {
    Give(DI::Left);
    EXPECT_EQ(car->GetPositionStand(), P::Left);
    EXPECT_TRUE(car->IsChangingLane());
    float lowestYaw = 0.0f;
    bool sawSecondHalf = false;
    for (int frame = 0; frame < 30; ++frame) {
        // The x before the step decides which half the frame belongs to, so it is read first. Half
        // of the 1.8 between the lanes is 0.9: a frame starting at -0.5 is in the first half, one
        // starting at -1.0 is not.
        const float before = X();
        StepFrames(1);
        // The frame that ends the change is left out of the half check, since neither half applies
        // once the car has arrived.
        if (!car->IsChangingLane()) break;
        EXPECT_EQ(car->changeLane1Half, before > -0.9f) << "from x " << before;
        lowestYaw = std::min(lowestYaw, Yaw());
        sawSecondHalf = sawSecondHalf || car->changeLane2Half;
    }
    EXPECT_TRUE(sawSecondHalf);
    EXPECT_LT(lowestYaw, -5.0f) << "heading left, towards -30";
    EXPECT_FLOAT_EQ(X(), -1.8f) << "the last step's overshoot is taken back";
    // More frames after arrival show that x does not drift off the lane while the heading settles
    // to straight.
    StepFrames(60);
    EXPECT_FLOAT_EQ(X(), -1.8f);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    EXPECT_EQ(chaser->input, std::vector<DI>{DI::Left}) << "the chasing car queued the change";
}

TEST_F(ControllerLaneTest, ABackwardInputMidChangeIsTakenAtOnceAndTurnsBackToStraight) {
    Give(DI::Left);
    while (X() > -0.5f) StepFrames(1);
    const float yawAtTurn = Yaw();
    // The lane is already Left although the car has only just passed x -0.5, so a single Right
    // leads back to Middle and not on to the right lane.
    Give(DI::Right);
    EXPECT_EQ(car->GetPositionStand(), P::Middle);
    EXPECT_GT(car->direction.x, 0.0f);
    EXPECT_FALSE(car->changeLane1Half) << "x > -0.9: no longer the first half of this change";
    StepFrames(5);
    EXPECT_GT(Yaw(), yawAtTurn) << "aiming at 0, not +30";
    EXPECT_LE(Yaw(), 0.01f);
    StepFrames(60);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(ControllerLaneTest, OnlyThePlayersLaneChangesAreQueuedForTheChaser) {
    auto* police = MakeCar<ControllerEnemyFollow>("Police", {0.0f, 0.1f, 60.0f});
    police->directInput = DI::Left;
    // Calling CheckLane directly handles the police car's input without running a frame, so the
    // player's car makes no move of its own that could fill the chaser's list.
    police->CheckLane();
    EXPECT_EQ(police->GetPositionStand(), P::Left) << "a police car changes lane by the same rules";
    EXPECT_TRUE(chaser->input.empty()) << "but its inputs are not the player's";
    Give(DI::Right);
    EXPECT_EQ(chaser->input, std::vector<DI>{DI::Right});
}

TEST_F(ControllerLaneTest, InputsBeyondTheOuterLanesAreIgnored) {
    PlaceAt(-1.8f, P::Left);
    Give(DI::Left);
    EXPECT_EQ(car->GetPositionStand(), P::Left);
    // A refused input must leave no trace: no change is started, and the chaser is not sent a move
    // that the player never made.
    EXPECT_FALSE(car->changeLaneDetected);
    EXPECT_TRUE(chaser->input.empty());
}

TEST_F(ControllerLaneTest, ATunnelClosingTheLeftLaneSendsTheCarToTheMiddleAndTheChaserToo) {
    car->isTunnel = true;
    // Together with isTunnel, this entrance type closes the left lane for the car.
    car->tunnelType = Item::TypeItem::TunnelEntrance2R;
    PlaceAt(-1.8f, P::Left);
    StepFrames(1);
    EXPECT_EQ(car->GetPositionStand(), P::Middle) << "without any input";
    // Leaving the left lane for the middle is a move to the right, so the forced change is queued
    // as Right.
    EXPECT_EQ(chaser->input, std::vector<DI>{DI::Right});
    // Lets the forced change finish, so the two inputs that follow are judged from a car resting
    // in the middle.
    StepFrames(60);
    Give(DI::Left);
    EXPECT_EQ(car->GetPositionStand(), P::Middle) << "the middle refuses a move into the closed lane";
    Give(DI::Right);
    EXPECT_EQ(car->GetPositionStand(), P::Right);
}

// One side hit: lane is where the car was heading, x how far it had got, and after the lane it
// must head for once the hit is handled.
struct SideHitCase {
    const char* what;
    float x;
    P lane;
    Item::TypeItem touched;
    bool bounces;
    P after;
};

TEST_F(ControllerLaneTest, ASideHitBouncesBackOnlyWhenTheCarCameFromASide) {
    using TI = Item::TypeItem;
    // In an outer lane x tells whether the car has arrived: at 1.7 it is still on the way to Right
    // and is sent back to Middle, at 1.75 it stays, unless it touched a tunnel wall. In the middle
    // lane the sign of x tells where it came from, so -0.3 goes back to Left and 0.3 to Right,
    // while 0.03 is too close to the centre to name a side.
    const SideHitCase cases[] = {
        {"right lane, still on the way", 1.7f, P::Right, TI::Obstacle, true, P::Middle},
        {"right lane, arrived", 1.75f, P::Right, TI::Obstacle, false, P::Right},
        {"right lane, arrived, on a tunnel wall", 1.75f, P::Right, TI::TunnelWall, true, P::Middle},
        {"left lane, still on the way", -1.7f, P::Left, TI::Obstacle, true, P::Middle},
        {"left lane, arrived", -1.8f, P::Left, TI::Obstacle, false, P::Left},
        {"middle lane, coming from the left", -0.3f, P::Middle, TI::Obstacle, true, P::Left},
        {"middle lane, coming from the right", 0.3f, P::Middle, TI::Obstacle, true, P::Right},
        {"middle lane, nearly centred", 0.03f, P::Middle, TI::Obstacle, false, P::Middle},
    };
    for (const SideHitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Item* touched = MakeItem(c.touched, {c.x, 0.5f, 30.0f}, {1.0f, 1.0f, 1.0f});
        // Two queued inputs for every row make a withdrawal visible in the size: one is left after
        // a bounce, two otherwise. inputPos is filled to the same length.
        chaser->input = {DI::Left, DI::Right};
        chaser->inputPos = {0.0f, 0.0f};
        // A bounce still running from the row before would block this one, so its flag and its
        // clock are cleared first.
        car->checkSideCollision = false;
        car->countDeleyInput = 0.0f;
        PlaceAt(c.x, c.lane);
        car->obstacleHit = touched->transform();
        car->sideHit = true;
        car->CheckSideCollision();
        EXPECT_FALSE(car->sideHit) << "the hit is spent";
        EXPECT_EQ(car->checkSideCollision, c.bounces);
        EXPECT_EQ(car->GetPositionStand(), c.after);
        EXPECT_EQ(chaser->input.size(), c.bounces ? 1u : 2u) << "a bounce withdraws the chaser's newest input";
    }
}

TEST_F(ControllerLaneTest, ABounceBackBlocksASecondBounceAndEndsAfterOneSecond) {
    PlaceAt(1.0f, P::Right);
    car->sideHit = true;
    car->CheckSideCollision();
    ASSERT_TRUE(car->checkSideCollision);
    // From x -0.4 in the middle lane a fresh hit would send the car to Left, so staying in Middle
    // shows that the running bounce blocked it.
    PlaceAt(-0.4f, P::Middle);
    car->sideHit = true;
    car->CheckSideCollision();
    EXPECT_EQ(car->GetPositionStand(), P::Middle) << "a side hit during a bounce-back does not retarget";
    // The two calls above count as frames too, so 56 more make 58, just short of a second, and the
    // next three make 61, just past it. Rounding in the summed frame times therefore cannot decide
    // the result.
    for (int frame = 0; frame < 56; ++frame) car->CheckSideCollision();
    EXPECT_TRUE(car->checkSideCollision) << "58 frames";
    for (int frame = 0; frame < 3; ++frame) car->CheckSideCollision();
    EXPECT_FALSE(car->checkSideCollision) << "a second of frames";
    EXPECT_FLOAT_EQ(car->countDeleyInput, 0.0f);
}

TEST_F(ControllerLaneTest, AJumpClearsAOneUnitBarrierAndLandsBackOnTheRoad) {
    Give(DI::Up);
    EXPECT_TRUE(car->isJump);
    float peak = 0.0f;
    // The limit of 120 frames keeps a jump that never lands from hanging the test; the check after
    // the loop then fails instead.
    for (int frame = 0; frame < 120 && car->isJump; ++frame) {
        StepFrames(1);
        peak = std::max(peak, car->transform()->position().y);
    }
    EXPECT_FALSE(car->isJump) << "landed";
    // The rise of a throw is v²/2g: with 8 and 25 that is 64 / 50 = 1.28 above the resting height
    // of 0.1. The tolerance takes up the error of moving in whole frames.
    EXPECT_NEAR(peak - 0.1f, 8.0f * 8.0f / (2.0f * 25.0f), 0.15f);
    EXPECT_GT(peak - 0.1f, 1.0f);
    EXPECT_NEAR(car->transform()->position().y, 0.1f, 1e-3f) << "set down at the ground offset";
    EXPECT_TRUE(chaser->input.empty()) << "nothing ahead: the chaser need not jump";
    EXPECT_TRUE(car->keyInput) << "the landing is a step report, which wakes the keys";
}

// sprint is written to sprintTime before the Up input, and sent tells whether that Up must reach
// the chaser's list.
struct JumpCase {
    const char* what;
    float sprint;
    bool jumps;
    bool sent;
};

TEST_F(ControllerLaneTest, AJumpWithAnObstacleAheadIsSentToTheChaserAndNoJumpStartsWhileSprinting) {
    const JumpCase cases[] = {
        {"an obstacle 5 ahead", 0.0f, true, true},
        {"while sprinting", 3.0f, false, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each row, because the frames of the previous row may have moved the car.
        const float front = car->GetBoxMax().z;
        ObstacleType* ahead = MakeItem<ObstacleType>(Item::TypeItem::Obstacle, {0, 0.5f, front + 5}, {1, 1, 1});
        Road().GetActiveObstacles().Add(ahead->gameObject());
        chaser->input.clear();
        chaser->inputPos.clear();
        car->sprintTime = c.sprint;
        Give(DI::Up);
        EXPECT_EQ(car->isJump, c.jumps);
        EXPECT_EQ(chaser->input, c.sent ? std::vector<DI>{DI::Up} : std::vector<DI>{});
        // The jump has to end before the next row. A car still in the air could refuse the next Up
        // for that reason and hide the effect of sprinting.
        for (int frame = 0; frame < 120 && car->isJump; ++frame) StepFrames(1);
        Road().GetActiveObstacles().Remove(ahead->gameObject());
        ahead->gameObject()->SetActive(false);
    }
}

TEST_F(ControllerLaneTest, TheFrontTestTakesOnlyObstaclesInTheCarsXAndInTheWindowAhead) {
    using TI = Item::TypeItem;
    // The search reaches 10 ahead of the car's front and wants the whole box inside. A box of
    // length 1 centred at 9.0 ends at 9.5 and is found; centred at 9.5 it ends at 10.0, on the
    // edge, and is not. Centred at 0.2 it starts at -0.3, behind the front, and is left out as
    // well.
    struct Case {
        const char* what;
        TI kind;
        glm::vec3 offset;  // from the car's front, at the car's x
        bool found;
    } const cases[] = {
        {"a barricade 5 ahead", TI::Obstacle_Barricade, {0, 0.5f, 5}, true},
        {"a moving obstacle 9 ahead", TI::Moving_Obstacle, {0, 0.5f, 9.0f}, true},
        {"an obstacle ending exactly at the far edge", TI::Obstacle, {0, 0.5f, 9.5f}, false},
        {"an obstacle 11 ahead", TI::Obstacle, {0, 0.5f, 11.0f}, false},
        {"an obstacle right at the front", TI::Obstacle, {0, 0.5f, 0.2f}, false},
        {"an obstacle in the next lane", TI::Obstacle, {1.8f, 0.5f, 5}, false},
        {"a coin in the lane", TI::Coin, {0, 0.5f, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 front(0.0f, 0.0f, car->GetBoxMax().z);
        ObstacleType* it = MakeItem<ObstacleType>(c.kind, front + c.offset, {1.0f, 1.0f, 1.0f});
        Road().GetActiveObstacles().Add(it->gameObject());
        EXPECT_EQ(car->CheckFrontObstacle(car->transform()->position(), 10.0f, 1.0f) != nullptr, c.found);
        Road().GetActiveObstacles().Remove(it->gameObject());
    }
    // An obstacle 5 ahead is one the jump test counts, so here isRamp is what makes the search
    // pass it over.
    ObstacleType* ramp =
        MakeItem<RampedObstacle>(Item::TypeItem::Obstacle, {0.0f, 0.5f, car->GetBoxMax().z + 5.0f}, {1.0f, 1.0f, 1.0f});
    Road().GetActiveObstacles().Add(ramp->gameObject());
    EXPECT_EQ(car->CheckFrontObstacle(car->transform()->position(), 10.0f, 1.0f), nullptr)
        << "a ramp is no obstacle to jump";
}

TEST_F(ControllerLaneTest, TheCrashSearchFindsAnObstacleWhoseTestPointLiesInsideTheCar) {
    // The second row has its origin at 3.5, outside the car, but with length 5 it runs from 1.0 to
    // 6.0, so its rear end lies within the car's 1.75. In the third row the box starts at 3.5 and
    // no part of it reaches the car.
    struct Case {
        const char* what;
        float z;  // of the obstacle's origin, the car's box running from -1.75 to 1.75
        float length;
        bool found;
    } const cases[] = {
        {"its origin inside", 1.0f, 1.0f, true},
        {"only its rear test point inside", 3.5f, 5.0f, true},
        {"clear ahead", 4.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* it = MakeItem(Item::TypeItem::Obstacle, {0.0f, 0.5f, c.z}, {1.0f, 1.0f, c.length});
        Road().GetActiveObstacles().Add(it->gameObject());
        EXPECT_EQ(car->ObstacleInsideBounds(), c.found ? it : nullptr);
        // Taken out again so that the next row has only its own obstacle to find; the last row
        // expects none at all.
        Road().GetActiveObstacles().Remove(it->gameObject());
    }
}

}  // namespace
