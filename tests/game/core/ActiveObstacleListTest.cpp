/*
 * Checks that the list of active obstacles can be changed while it is being read. The fixture
 * registers five obstacles with a pattern system, and Read walks the list while running a callback
 * on each one. The tests remove or add entries from inside that callback and compare the visited
 * sequence with the expected one: nothing still listed is skipped or read twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/PatternSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

// The obstacles enabled on the road, read by the cars while what they do may disable some.
class ActiveObstacleListTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        road = Make("PatternSystemManager")->AddComponent<PatternSystem>();
        for (int i = 0; i < 5; ++i) {
            obstacles.push_back(Make("Obstacle" + std::to_string(i)));
            road->AddActiveObstacle(obstacles.back());
        }
    }
    // Each obstacle is noted before the callback runs, so one that is removed during its own visit
    // still appears in the result.
    std::vector<engine::GameObject*> Read(const std::function<void(engine::GameObject*)>& onVisit) {
        std::vector<engine::GameObject*> seen;
        road->GetActiveObstacles().ForEach([&](engine::GameObject* o) {
            seen.push_back(o);
            onVisit(o);
        });
        return seen;
    }

    PatternSystem* road = nullptr;
    std::vector<engine::GameObject*> obstacles;
};

TEST_F(ActiveObstacleListTest, RemovingTheOneBeingReadSkipsNothing) {
    const auto seen = Read([&](engine::GameObject* o) {
        // Removing entry 1 moves the later ones down a place, so a reader that simply stepped on
        // would miss obstacle 2.
        if (o == obstacles[1]) road->RemoveActiveObstacle(o);
    });
    EXPECT_EQ(seen, obstacles);
    EXPECT_EQ(road->GetActiveObstacles().size(), 4u);
}

TEST_F(ActiveObstacleListTest, RemovingEarlierAndLaterOnesVisitsEveryRemainingOneOnce) {
    const auto seen = Read([&](engine::GameObject* o) {
        if (o == obstacles[2]) {
            // Obstacle 0 has been read already, and its removal shifts the reader's own position;
            // obstacle 4 is still ahead and must not be visited any more.
            road->RemoveActiveObstacle(obstacles[0]);
            road->RemoveActiveObstacle(obstacles[4]);
        }
    });
    EXPECT_EQ(seen, (std::vector<engine::GameObject*>{obstacles[0], obstacles[1], obstacles[2], obstacles[3]}));
}

TEST_F(ActiveObstacleListTest, ANestedReadAndAnAdditionKeepBothReadersInPlace) {
    engine::GameObject* late = Make("Late");
    std::vector<engine::GameObject*> inner;
    const auto seen = Read([&](engine::GameObject* o) {
        // The nested read runs only during the visit to obstacle 1, so two readers are active at
        // different positions.
        if (o != obstacles[1]) return;
        road->GetActiveObstacles().ForEach([&](engine::GameObject* p) {
            inner.push_back(p);
            // This one removal shifts both readers: the inner one stands on the removed entry, the
            // outer one just after it.
            if (p == obstacles[0]) road->RemoveActiveObstacle(p);
        });
        // The inner read is over by now, so only the outer one reaches the new entry at the end.
        road->AddActiveObstacle(late);
    });
    EXPECT_EQ(inner, obstacles);
    EXPECT_EQ(seen, (std::vector<engine::GameObject*>{obstacles[0], obstacles[1], obstacles[2], obstacles[3],
                                                     obstacles[4], late}));
}

TEST_F(ActiveObstacleListTest, RemovingAnObstacleListedTwiceTakesOneEntry) {
    road->AddActiveObstacle(obstacles[3]);
    road->RemoveActiveObstacle(obstacles[3]);
    // The list was 0, 1, 2, 3, 4, 3 and the first match is the one taken, so the remaining 3 comes
    // last.
    EXPECT_EQ(road->GetActiveObstacles().items(),
              (std::vector<engine::GameObject*>{obstacles[0], obstacles[1], obstacles[2], obstacles[4], obstacles[3]}));
}

}  // namespace
