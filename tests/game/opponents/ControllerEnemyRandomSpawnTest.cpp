/*
 * Places obstacles and other cars around the spot where a police car would be launched and checks
 * whether ValidatePos calls it free, then whether Run launches the car there. SetUp clears the
 * road and works out the spot and one car length, which the margins in the case table are given in
 * where they scale with the car. The first three tests ask ValidatePos directly. The last two go
 * through Run, with scripted draws or with tutorial steps, so they also cover the choice of lane
 * and the state that a refused launch leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/PoliceFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using K = Item::TypeItem;
using P = Controller::Position;

// The spot a car launched now takes: the right lane, 55 ahead of the player.
class ControllerEnemyRandomSpawnTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        length = Police(0).GetBoxSize().z;
        spot = {LaneX(P::Right), 0.0f, kPlayerZ + ControllerEnemyRandom::kLaunchAhead};
    }
    // An obstacle one long in z whose near end lies `nearEnd` past the spot, in `lane`.
    ObstacleType& LayAhead(K kind, float nearEnd, P lane = P::Right, bool container = false) {
        // The centre is half the obstacle's depth past its near end: a nearEnd of 2 puts the
        // centre at spot.z + 2.5 and the far end at spot.z + 3. To leave a gap behind the spot,
        // pass minus the gap minus 1, as the cases for a far end do.
        return Lay(kind, {LaneX(lane), 0.0f, spot.z + nearEnd + 0.5f}, {1.0f, 1.0f, 1.0f}, container);
    }

    float length = 0.0f;
    glm::vec3 spot{0.0f};
};

TEST_F(ControllerEnemyRandomSpawnTest, TheSpotIsTakenByWhatIsNearItInItsLane) {
    struct Case {
        const char* what;
        std::function<void()> lay;
        bool free;
    };
    // The rows sit close on both sides of each limit. Ahead, a plain obstacle blocks up to 10 car
    // lengths and a container up to about 20; behind, a plain obstacle still blocks at 4 lengths
    // but not at 6. A crossing car's limit follows nearCrossDistBefore instead of the car length.
    // For pooled cars the extra length / 2 turns a gap to the rear into the centre that Place
    // needs.
    const std::vector<Case> cases = {
        {"an empty road", [] {}, true},
        {"a plain obstacle just under 10 car lengths ahead", [&] { LayAhead(K::Obstacle, 10.0f * length - 0.1f); }, false},
        {"a plain obstacle just over 10 car lengths ahead", [&] { LayAhead(K::Obstacle, 10.0f * length + 0.1f); }, true},
        {"6 car lengths past a plain obstacle's far end", [&] { LayAhead(K::Obstacle, -6.0f * length - 1.0f); }, true},
        {"4 car lengths past a plain obstacle's far end", [&] { LayAhead(K::Obstacle, -4.0f * length - 1.0f); }, false},
        {"a plain obstacle in the next lane", [&] { LayAhead(K::Obstacle, 2.0f, P::Middle); }, true},
        {"a coin is no obstacle", [&] { LayAhead(K::Coin, 2.0f); }, true},
        {"a tunnel wall", [&] { LayAhead(K::TunnelWall, 2.0f); }, false},
        {"a container 19 car lengths ahead", [&] { LayAhead(K::Obstacle, 19.0f * length, P::Right, true); }, false},
        {"a container 21 car lengths ahead", [&] { LayAhead(K::Obstacle, 21.0f * length, P::Right, true); }, true},
        {"19 car lengths past a container", [&] { LayAhead(K::Obstacle, -19.0f * length - 1.0f, P::Right, true); },
         false},
        {"a crossing car 39 ahead", [&] { LayAhead(K::Cross_Moving_Obstacle, Run().nearCrossDistBefore + 9.0f); }, false},
        {"a crossing car 41 ahead", [&] { LayAhead(K::Cross_Moving_Obstacle, Run().nearCrossDistBefore + 11.0f); }, true},
        {"a pooled car's rear just under a car length ahead",
         [&] { Place(Police(1), P::Right, spot.z + 0.9f * length + length / 2.0f); }, false},
        {"a pooled car's rear just over a car length ahead",
         [&] { Place(Police(1), P::Right, spot.z + 1.1f * length + length / 2.0f); }, true},
        {"a pooled car just behind", [&] { Place(Police(2), P::Right, spot.z - length); }, false},
        {"the large car in the lane", [&] { Place(Large(), P::Right, spot.z + length); }, false},
        {"the large car in the next lane", [&] { Place(Large(), P::Middle, spot.z); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lay();
        EXPECT_EQ(Police(0).ValidatePos(spot), c.free);
        ClearRoad();
        // The cases also move cars, so these are set down behind, in another lane and not running;
        // otherwise a car from one case could decide the next.
        for (ControllerEnemyRandom* car : {&Police(1), &Police(2), &Large()}) Place(*car, P::Middle, -100.0f, false);
    }
}

// Whether a car counts as an obstacle depends on its running flag. Its position stays the same for
// both checks, so the changed answer can come only from that flag.
TEST_F(ControllerEnemyRandomSpawnTest, ARunningPoliceCarOnTheRoadDoesNotTakeTheSpotAStoppedOneDoes) {
    // Three car lengths ahead: clear of the pooled cars' own margin, inside an obstacle's.
    ControllerEnemyRandom& other = Police(1);
    Place(other, P::Right, spot.z + 3.0f * length);
    // Without this the car would be known only as a member of the pool, whose margin of about one
    // car length it already clears, and the second check would have nothing to find.
    PatternSystem::Instance()->AddActiveObstacle(other.gameObject());
    EXPECT_TRUE(Police(0).ValidatePos(spot));
    other.running = false;
    EXPECT_FALSE(Police(0).ValidatePos(spot));
}

TEST_F(ControllerEnemyRandomSpawnTest, ACarDoesNotBlockItselfNorDoesTheLargeCar) {
    Place(Police(0), P::Right, spot.z);
    EXPECT_TRUE(Police(0).ValidatePos(spot));
    // Moved out of the way first, so that only the large car stands on the spot when it asks about
    // itself.
    Place(Police(0), P::Middle, -100.0f, false);
    Place(Large(), P::Right, spot.z);
    EXPECT_TRUE(Large().ValidatePos(spot));
}

// A refused launch must leave no trace: the car stays available, not running and exactly where it
// was parked, so that the same car can be tried again later.
TEST_F(ControllerEnemyRandomSpawnTest, AFailedLaunchLeavesTheCarAvailableAndALaterOneSucceeds) {
    ObstacleType& blocker = LayAhead(K::Obstacle, 3.0f);
    testing_support::ScriptedRandom draws;
    // One draw is queued for the refused launch and two for the successful one, in the order lane,
    // then reach. The second draw of 1 gives the expected zReach of kPlayerZ + 1.
    draws.Int(0);  // the right lane
    ControllerEnemyRandom& car = Police(0);
    const glm::vec3 parked = car.transform()->position();
    EXPECT_FALSE(car.Run());
    EXPECT_TRUE(car.isAvailable());
    EXPECT_FALSE(car.IsRunning());
    EXPECT_EQ(car.transform()->position(), parked);

    // Taking the blocker off the active list is the only change to the road between the two
    // attempts, and the lane drawn is the same.
    PatternSystem::Instance()->RemoveActiveObstacle(blocker.gameObject());
    draws.Int(0).Int(1);  // the right lane; the player counts as reaching it one further on
    ASSERT_TRUE(car.Run());
    EXPECT_TRUE(car.IsRunning());
    EXPECT_FALSE(car.isAvailable());
    EXPECT_EQ(car.positionStand, P::Right);
    EXPECT_FLOAT_EQ(car.transform()->position().x, LaneX(P::Right));
    EXPECT_FLOAT_EQ(car.transform()->position().z, spot.z);
    EXPECT_FLOAT_EQ(car.zReach, kPlayerZ + 1.0f);
    EXPECT_FALSE(car.Run()) << "a running car is busy";
}

TEST_F(ControllerEnemyRandomSpawnTest, TheTutorialSendsTheCarRightUpToItsPoliceStepAndLeftAfter) {
    Run().tutorial = true;
    const int step = Run().GetTutorialStepInd("enemy");
    // The step before, the step itself and the step after: the police step still belongs to the
    // right lane, and the change comes only once it has passed.
    for (const auto& [current, lane] : std::vector<std::pair<int, P>>{{step - 1, P::Right}, {step, P::Right},
                                                                       {step + 1, P::Left}}) {
        SCOPED_TRACE(current);
        Run().tutorialStep = current;
        ControllerEnemyRandom& car = Police(0);
        ASSERT_TRUE(car.Run());
        EXPECT_EQ(car.positionStand, lane);
        // A running car refuses another launch, so it is taken out of play and enabled again at
        // the start position before the next step is tried.
        car.Disable();
        car.EnableAt(Run().posStartEnemies);
    }
}

}  // namespace
