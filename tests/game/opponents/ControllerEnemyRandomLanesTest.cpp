/*
 * Tests how a police car picks its lane by calling IAInput directly, one call for one decision,
 * without stepping frames. The answer is read from directInput, the change to make now, and
 * directInputNext, one queued for a later decision. Obstacles and other cars are laid at distances
 * from the car's front, so PlaceCar has to come before them. Flags such as midCheckLeft and
 * reachingPlayerBlocked carry over from one decision to the next, and a test that needs them sets
 * them after PlaceCar, which clears them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/PoliceFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using K = Item::TypeItem;
using P = Controller::Position;
using D = Controller::DirectionInput;

// One lane decision of a car 30 ahead of the player, on a road with only what each case lays.
class ControllerEnemyRandomLanesTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        Run().speedAdd = 0.1f;
        car = &Police(0);
        car->EnableAt(Run().posStartEnemies);
    }
    void PlaceCar(P lane) {
        Place(*car, lane, kPlayerZ + 30.0f);
        car->speedMove = 10.0f;
        car->directInput = car->directInputNext = D::Null;
        car->reachingPlayerBlocked = car->midCheckLeft = false;
    }
    // An obstacle in `lane` whose near end lies `ahead` past the car's front.
    ObstacleType& Ahead(P lane, float ahead, K kind = K::Obstacle, float length = 1.0f, bool container = false,
                        bool ramp = false) {
        const float front = car->GetBoxMax().z;
        // Lay takes the centre, so half the length is added: 2 ahead with length 1 puts the centre
        // 2.5 past the front. A negative `ahead` starts beside the car; -2 with length 3 runs from
        // 2 behind the front to 1 past it.
        return Lay(kind, {LaneX(lane), 0.0f, front + ahead + length / 2.0f}, {1.0f, 1.0f, length}, container, ramp);
    }
    // Another pooled car in `lane` whose rear lies `ahead` past the car's front.
    ControllerEnemyRandom& CarAhead(int index, P lane, float ahead, bool running) {
        ControllerEnemyRandom& other = Police(index);
        const float front = car->GetBoxMax().z;
        // Place also works from the middle of the car, hence half of the other car's length.
        Place(other, lane, front + ahead + other.GetBoxSize().z / 2.0f, running);
        return other;
    }

    ControllerEnemyRandom* car = nullptr;
};

TEST_F(ControllerEnemyRandomLanesTest, OneDecisionByWhatLiesAroundTheCar) {
    // `lay` runs after PlaceCar, so its distances are taken from the car's place in that case.
    // `input` and `queued` are what the single decision must leave behind.
    struct Case {
        const char* what;
        P lane;
        std::function<void()> lay;
        D input;
        D queued;
    };
    const std::vector<Case> cases = {
        {"a clear road", P::Right, [] {}, D::Null, D::Null},
        {"a stopped police car 3 ahead", P::Right, [&] { CarAhead(1, P::Right, 3.0f, false); }, D::Left, D::Null},
        {"a running police car 3 ahead", P::Right, [&] { CarAhead(1, P::Right, 3.0f, true); }, D::Null, D::Null},
        {"an obstacle ahead, from the left lane", P::Left, [&] { Ahead(P::Left, 2.0f); }, D::Right, D::Null},
        {"an obstacle beyond the look-ahead", P::Right, [&] { Ahead(P::Right, 5.5f); }, D::Null, D::Null},
        {"a coin ahead", P::Right, [&] { Ahead(P::Right, 2.0f, K::Coin); }, D::Null, D::Null},
        {"the middle lane taken beside the car", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             // Overlaps the car's own length, so moving over would hit it however clear the road
             // is further on.
             Ahead(P::Middle, -2.0f, K::Obstacle, 3.0f);
         },
         D::Null, D::Null},
        {"the player beside the car", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             PlacePlayer(P::Middle, car->transform()->position().z);
         },
         D::Null, D::Null},
        {"an obstacle 4 ahead in the middle lane, the left lane clear", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             // Too close to stay behind in the middle lane but far enough to cross it, so the car
             // goes left and queues a second Left for the far lane.
             Ahead(P::Middle, 4.0f);
         },
         D::Left, D::Left},
        {"an obstacle 3 ahead in the middle lane", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             // One unit less than in the case before, and there is no longer room to cross the
             // middle lane.
             Ahead(P::Middle, 3.0f);
         },
         D::Null, D::Null},
        {"an obstacle 4 ahead in the middle lane, the left lane blocked ahead", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             Ahead(P::Middle, 4.0f);
             // The far lane has to be clear for longer than the middle one: 6 ahead is still too
             // near to end a two-lane move there.
             Ahead(P::Left, 6.0f);
         },
         D::Null, D::Null},
        {"a ramp straight ahead", P::Right, [&] { Ahead(P::Right, 1.0f, K::Obstacle, 1.0f, false, true); }, D::Null,
         D::Null},
        {"a ramp 4 ahead in the middle lane blocks", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             // A ramp straight ahead gives no reason to leave the lane, yet one this close in the
             // next lane counts as an obstacle, so the car crosses to the lane beyond.
             Ahead(P::Middle, 4.0f, K::Obstacle, 1.0f, false, true);
         },
         D::Left, D::Left},
        {"a ramp 6 ahead in the middle lane does not", P::Right,
         [&] {
             Ahead(P::Right, 2.0f);
             // At 6 ahead the ramp no longer matters and a single change is enough.
             Ahead(P::Middle, 6.0f, K::Obstacle, 1.0f, false, true);
         },
         D::Left, D::Null},
        {"on a container, beside a lane without one", P::Right,
         [&] {
             // The container runs from 5 behind the car's front to 15 past it, so the car counts
             // as being on top. Moving over would mean dropping off, and it stays in spite of the
             // obstacle.
             Ahead(P::Right, -5.0f, K::Obstacle, 20.0f, true);
             Ahead(P::Right, 2.0f);
         },
         D::Null, D::Null},
        {"on a container, beside another container", P::Right,
         [&] {
             Ahead(P::Right, -5.0f, K::Obstacle, 20.0f, true);
             // A container of the same extent next door makes the change possible again.
             Ahead(P::Middle, -5.0f, K::Obstacle, 20.0f, true);
             Ahead(P::Right, 2.0f);
         },
         D::Left, D::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar(c.lane);
        c.lay();
        car->IAInput();
        EXPECT_EQ(car->directInput, c.input);
        EXPECT_EQ(car->directInputNext, c.queued);
        // The cases share one road, so each has to leave it empty. The player and the second
        // police car may have been moved too and are put back by hand, the police car stopped and
        // far behind.
        ClearRoad();
        PlacePlayer(P::Middle, kPlayerZ);
        Place(Police(1), P::Middle, -100.0f, false);
    }
}

TEST_F(ControllerEnemyRandomLanesTest, TheTwoLaneMoveNeedsAWiderGapWhileACarFollowsClosely) {
    PlaceCar(P::Right);
    // The same gap of 4 allows the move in the table above; with this flag set it must be more
    // than 5.
    car->reachingPlayerBlocked = true;
    Ahead(P::Right, 2.0f);
    Ahead(P::Middle, 4.0f);
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null) << "4 is not above 5";
    EXPECT_TRUE(car->reachingPlayerBlocked);
}

TEST_F(ControllerEnemyRandomLanesTest, FromTheMiddleTheSideTriedFirstAlternates) {
    PlaceCar(P::Middle);
    Ahead(P::Middle, 2.0f);
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Left);
    EXPECT_TRUE(car->midCheckLeft);
    // Nothing on the road has changed, so the other answer comes from the flag alone: false tries
    // the left first, true the right, and each try flips it.
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Right);
    EXPECT_FALSE(car->midCheckLeft);

    Ahead(P::Right, 3.0f);  // the side tried first is blocked ahead: the other is taken
    car->midCheckLeft = true;
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Left);
}

TEST_F(ControllerEnemyRandomLanesTest, AQueuedChangeIsTakenWhenItsLaneIsFreeAndDroppedOtherwise) {
    PlaceCar(P::Middle);
    car->directInputNext = D::Right;
    // The road is clear, so only the queued change can cause this move, and taking it empties the
    // queue.
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Right);
    EXPECT_EQ(car->directInputNext, D::Null);

    car->directInputNext = D::Left;
    Ahead(P::Left, -1.5f, K::Obstacle, 2.0f);  // beside the car
    Ahead(P::Middle, 2.0f);                    // and something ahead that would start a change
    // The blocked change is dropped and uses up the decision: the obstacle ahead starts no new
    // change in the same call.
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);
    EXPECT_EQ(car->directInputNext, D::Null);
}

TEST_F(ControllerEnemyRandomLanesTest, NoDecisionWhileTheLaneChangeRuns) {
    PlaceCar(P::Right);
    Ahead(P::Right, 2.0f);
    // Left over from the decision that began the change. It has to be cleared, even with the
    // obstacle still ahead.
    car->directInput = D::Left;
    car->changeLaneDetected = true;
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);
    car->changeLaneDetected = false;
}

TEST_F(ControllerEnemyRandomLanesTest, RandomMovesOnlyWhenAllowedAndWhileClosingIn) {
    PlaceCar(P::Middle);
    // Enough decisions on a clear road for a stray random move to show itself.
    for (int i = 0; i < 300; ++i) {
        car->IAInput();
        ASSERT_EQ(car->directInput, D::Null) << "decision " << i;
    }
    testing_support::ScriptedRandom draws;
    car->randomMoves = true;
    draws.Int(5);  // not below the limit
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);
    // The highest draw that still starts a move. The side is left open, so the check asks only for
    // some change.
    draws.Int(4);
    car->IAInput();
    EXPECT_NE(car->directInput, D::Null);
    car->reachingPlayer = false;
    // 0 would start a move if the car were closing in, so it is reachingPlayer that holds it back.
    draws.Int(0);
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);
    car->randomMoves = false;
}

TEST_F(ControllerEnemyRandomLanesTest, ACarGetsOutOfTheWayOfAFastCarCloseBehindIt) {
    PlaceCar(P::Middle);
    // With no speed-ups counted, the run speed is the starting 20. Less one step of 0.1 that makes
    // a threshold of 19.9: 19.95 below is above it and 19.85 is not.
    Race().starterSpeed = 20.0f;
    Run().countAddSpeed = 0;
    Run().speedMax = 30.0f;
    // 7 behind the car's middle is 5.8 behind its rear, within the limit of 5 + 3.
    PlacePlayer(P::Middle, car->transform()->position().z - 7.0f);
    car->speedMove = 19.95f;
    car->reachingPlayerBlocked = true;
    car->IAInput();
    EXPECT_NE(car->directInput, D::Null);
    EXPECT_FALSE(car->reachingPlayerBlocked) << "cleared once it moves";

    PlaceCar(P::Middle);
    car->reachingPlayerBlocked = true;
    car->speedMove = 19.85f;  // not above the run speed less a step
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);

    PlaceCar(P::Middle);
    // Set after PlaceCar, which clears it, so that the false below comes from the decision.
    car->reachingPlayerBlocked = true;
    PlacePlayer(P::Middle, car->transform()->position().z - 9.5f);  // 8.3 behind its rear: beyond 5 + 3
    car->IAInput();
    EXPECT_FALSE(car->reachingPlayerBlocked);
}

TEST_F(ControllerEnemyRandomLanesTest, NearCarsAreTheOtherRunningCarsInTheLane) {
    PlaceCar(P::Right);
    // The car is itself running in this lane, so these two checks show that it does not count
    // itself.
    EXPECT_FALSE(car->CheckCharacter(P::Right, 1.0f));
    EXPECT_FALSE(car->CheckBackCharacter(P::Right, 5.0f));
    ControllerEnemyRandom& twin = Police(1);
    Place(twin, P::Right, car->transform()->position().z + 0.1f);
    EXPECT_TRUE(car->CheckCharacter(P::Right, 1.0f));
    EXPECT_FALSE(car->CheckCharacter(P::Middle, 1.0f));
    Place(twin, P::Right, car->transform()->position().z - 3.0f);
    EXPECT_TRUE(car->CheckBackCharacter(P::Right, 5.0f));
    EXPECT_TRUE(car->CheckCharacter(P::Right, 1.0f)) << "its box overlaps the car's";
    // Half a unit further back the gap is wider than the 1 asked for, and CheckCharacter no longer
    // finds the twin.
    Place(twin, P::Right, car->transform()->position().z - 3.5f);
    EXPECT_FALSE(car->CheckCharacter(P::Right, 1.0f)) << "its front 1.1 behind the car's rear";
    // The twin stays within the 5 units searched, so only its being stopped can hide it.
    twin.running = false;
    EXPECT_FALSE(car->CheckBackCharacter(P::Right, 5.0f)) << "a stopped car is no follower";
}

TEST_F(ControllerEnemyRandomLanesTest, WithThePlayerDeadTheCarStartsNoChangeAndDropsAQueuedOne) {
    PlaceCar(P::Right);
    Ahead(P::Right, 2.0f);
    // Both inputs are set and an obstacle lies ahead, so the Nulls below show that old changes are
    // dropped and no new one starts.
    car->directInput = D::Left;
    car->directInputNext = D::Left;
    KillPlayer();
    car->IAInput();
    EXPECT_EQ(car->directInput, D::Null);
    EXPECT_EQ(car->directInputNext, D::Null);
}

}  // namespace
