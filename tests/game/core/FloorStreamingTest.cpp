/*
 * Drives PatternSystem over a small road and checks how its queue of floors moves with the car.
 * Reseted lays the four floors, and when the car reaches the spawn checker the oldest floor leaves
 * the queue, is laid again over a few frames and returns at the back. The tests move the car, step
 * frames and read the queue, the checker and updateFloorEnded, which is false while a floor is
 * being laid. Others call the placing and clearing methods directly to follow items and buildings
 * between the floors and their lists of free copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/track/Building.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::TrackFixture;

// The numbers count from one in the order of item_Pref, so the free copies of kCoin, 1, are in
// item_Type_Script[0] and those of kEnemy, 3, in item_Type_Script[2].
constexpr float kCoin = 1, kObstacle = 2, kEnemy = 3;

// The road as a queue of four floors: the start layout, the recycle as the car passes the
// spawn checker, placing and clearing items and buildings.
class FloorStreamingTest : public TrackFixture {
protected:
    // The prefabs and patterns have to be set before LoadRoad, which builds the road from them.
    // The car is made last and handed to the checker, which needs it to notice a hit.
    void SetUp() override {
        TrackFixture::SetUp();
        PatternSystem& road = Road();
        road.item_Pref = {Prefab("items/Coin"), Prefab("items/Obstacle"), Prefab("items/EnemyPart")};
        road.building_Pref = {Prefab("buildings/House")};
        road.floor_Pref = Prefab("Floor");
        road.spawnObj_Pref = Prefab("SpawnCheck");
        // Every pattern has a coin, so a floor without items is one that was left empty.
        road.patternItem = {Items({{RoadLane::Left(), 0, kCoin}, {RoadLane::SubRight(), 10, kCoin, 2.0f},
                                   {RoadLane::Middle(), 20, kObstacle}})};
        road.itemPatternDifficulty = {0};
        // Two slots on the left, 0 and 7, and slot 0 on the right, all with building type 1, so
        // each floor gets three houses.
        road.patternBuilding = {Buildings({0, 7}, {0}, 1)};
        LoadRoad();
        car = Make("Car");
        ColliderSpawnCheck::Instance()->SetPlayer(car);
    }

    // The positions come in queue order, so the first is the oldest floor and the next to be
    // recycled.
    static std::vector<float> FloorZ() {
        std::vector<float> z;
        for (const QueueFloor* floor : Road().queneFloor) z.push_back(floor->floorObj->transform()->position().z);
        return z;
    }
    static std::vector<bool> FloorsWithItems() {
        std::vector<bool> out;
        for (const QueueFloor* floor : Road().queneFloor) out.push_back(!floor->getItem.empty());
        return out;
    }
    static float CheckerZ() { return Road().spawnObj_Obj->transform()->position().z; }
    // Moves the car at once; the road notices only when frames are stepped.
    void DriveTo(float z) { car->transform()->SetPosition({0.0f, 0.0f, z}); }
    // Frames until the floor being laid is back in the queue.
    int FramesUntilLaid() {
        // Steps at least one frame, and gives up after ten so that a lay that never ends cannot
        // hang the test.
        int frames = 0;
        do {
            StepFrames(1);
            ++frames;
        } while (!Road().updateFloorEnded && frames < 10);
        return frames;
    }

    engine::GameObject* car = nullptr;
};

TEST_F(FloorStreamingTest, TheStartLayoutLaysFourFloorsWithTheCheckerOnTheSecond) {
    Road().Reseted();
    EXPECT_EQ(FloorZ(), (std::vector<float>{32, 64, 96, 128}));
    EXPECT_EQ(CheckerZ(), 64.0f);
    // The place for the next floor, one floor length of 32 past the last: 128 + 32 = 160.
    EXPECT_EQ(Road().posFloorLast.z, 160.0f);
}

// The withItems flags follow the queue, so the first one is for the floor nearest the start.
struct EmptyFloorsCase {
    const char* what;
    bool tutorial;
    bool counted;      // the race had a counted save-me
    bool saveMeLayout;  // the layout follows that save-me (otherwise a new race follows it)
    std::vector<bool> withItems;
};

class StartLayoutEmptyFloorsTest : public FloorStreamingTest, public testing::WithParamInterface<EmptyFloorsCase> {};

TEST_P(StartLayoutEmptyFloorsTest, LeavesTheOpeningFloorsEmpty) {
    // The flags and counters have to be set before Reseted, which decides from them which floors
    // stay empty.
    const EmptyFloorsCase& c = GetParam();
    Run().tutorial = c.tutorial;
    Race().saveMeCount = c.counted ? 1 : 0;
    if (c.saveMeLayout)
        Road().ResetCountersSaveMe();
    else
        Road().ResetCounters();
    Road().Reseted();
    EXPECT_EQ(FloorsWithItems(), c.withItems) << c.what;
}

// The last case has the same count as the counted save-me but goes through ResetCounters, so it
// must come out like any new race.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLayoutEmptyFloorsTest,
    testing::Values(EmptyFloorsCase{"a new race", false, false, false, {false, false, true, true}},
                    EmptyFloorsCase{"the tutorial", true, false, false, {false, true, true, true}},
                    EmptyFloorsCase{"after a counted save-me", false, true, true, {false, false, false, false}},
                    EmptyFloorsCase{"after the free save-me", false, false, true, {false, false, true, true}},
                    EmptyFloorsCase{"a new race after a race with a counted save-me", false, true, false,
                                    {false, false, true, true}}));

TEST_F(FloorStreamingTest, ACarStayingJustPastTheCheckerRecyclesOneFloorNotTheOneUnderIt) {
    Road().Reseted();
    // Half a unit past the checker at 64. The recycle moves the checker to 96, ahead of the car,
    // so twelve frames in the same place bring no second one.
    DriveTo(64.5f);
    StepFrames(12);  // the checker notes the car in every frame until the recycle moves it on
    EXPECT_EQ(FloorZ(), (std::vector<float>{64, 96, 128, 160})) << "the floor under the car stays";
    EXPECT_EQ(CheckerZ(), 96.0f);
}

TEST_F(FloorStreamingTest, PassingTheCheckerRecyclesTheOldestFloorToTheFrontOverThreeFrames) {
    Road().Reseted();
    QueueFloor* oldest = Road().queneFloor.front();
    DriveTo(64.0f);
    StepFrames(1);  // the checker notes the car; the generator may see it this frame or the next
    if (Road().updateFloorEnded) StepFrames(1);
    ASSERT_FALSE(Road().updateFloorEnded) << "a floor is being laid";
    // The checker moves on when the recycle starts, not when the floor is finished, so the car can
    // reach it again during the lay.
    EXPECT_EQ(CheckerZ(), 96.0f);
    EXPECT_EQ(Road().queneFloor.size(), 3u) << "the floor being laid is out of the queue";

    FramesUntilLaid();
    EXPECT_EQ(Road().queneFloor.back(), oldest);
    EXPECT_EQ(FloorZ(), (std::vector<float>{64, 96, 128, 160}));
    // The recycled floor went to 160, so the next place is 160 + 32 = 192.
    EXPECT_EQ(Road().posFloorLast.z, 192.0f);
    EXPECT_FALSE(oldest->getItem.empty()) << "the recycled floor got its pattern";
}

TEST_F(FloorStreamingTest, ACheckerHitDuringALayIsServedOnceTheLayEnds) {
    Road().Reseted();
    DriveTo(64.0f);
    StepFrames(2);
    ASSERT_FALSE(Road().updateFloorEnded);
    DriveTo(96.0f);  // the checker moved on to 96; the car reaches it while the floor is laid
    FramesUntilLaid();
    ASSERT_TRUE(Road().updateFloorEnded);
    // The hit made during the lay has been kept, and one frame is enough to act on it.
    StepFrames(1);
    EXPECT_FALSE(Road().updateFloorEnded) << "the next recycle starts in the first frame after the lay";
    EXPECT_EQ(CheckerZ(), 128.0f);
    FramesUntilLaid();
    // Two recycles in a row: the floor at 32 went to 160 and the one at 64 to 192.
    EXPECT_EQ(FloorZ(), (std::vector<float>{96, 128, 160, 192}));
}

TEST_F(FloorStreamingTest, AResetDuringALayPutsThatFloorBackAndLaysAllFour) {
    Road().Reseted();
    DriveTo(64.0f);
    StepFrames(2);
    ASSERT_FALSE(Road().updateFloorEnded);
    ASSERT_EQ(Road().queneFloor.size(), 3u);

    // The car goes back before the reset, since at 64 it would hit the checker again and start a
    // new recycle.
    DriveTo(0.0f);
    Road().Reseted();
    EXPECT_EQ(Road().queneFloor.size(), 4u);
    EXPECT_EQ(FloorZ(), (std::vector<float>{32, 64, 96, 128}));
    // More frames than a lay takes, so a remainder of the interrupted one would have moved a floor
    // by now.
    StepFrames(5);
    EXPECT_TRUE(Road().updateFloorEnded) << "the interrupted lay never finishes";
    EXPECT_EQ(FloorZ(), (std::vector<float>{32, 64, 96, 128}));
    EXPECT_EQ(CheckerZ(), 64.0f);
}

TEST_F(FloorStreamingTest, AStaleCheckerHitDoesNotRecycleTheFloorAheadOfARestartedCar) {
    Road().Reseted();
    // Set by hand, as if the car had reached the checker just before the restart. The second
    // Reseted has to clear it, because the car now stands at 0.
    Road().colSpawnCheck->isCollision = true;
    Road().Reseted();
    StepFrames(2);
    EXPECT_TRUE(Road().updateFloorEnded);
    EXPECT_EQ(FloorZ(), (std::vector<float>{32, 64, 96, 128}));
}

TEST_F(FloorStreamingTest, ItemsSitOnTheirRowsAndGoBackToTheirPoolWhenTheFloorIsCleared) {
    Road().ResetCounters();
    Race().saveMeCount = 0;
    Road().Reseted();
    // A new race leaves the first two floors empty, so the third is the first one with items.
    QueueFloor* floor = Road().queneFloor[2];
    ASSERT_EQ(floor->getItem.size(), 3u);
    const Item* lifted = floor->getItem[2];  // Left, then Middle, then SubRight
    EXPECT_EQ(lifted->transform()->parent(), floor->floorObj->transform());
    EXPECT_EQ(lifted->transform()->localPosition(), glm::vec3(0.9f, 2.0f, 5.0f)) << "SubRight, row 10, 2 up";
    EXPECT_TRUE(lifted->IsItemActive());
    EXPECT_EQ(lifted->CurrentPatternIndex(), 0);
    // Counted before the floor is cleared. The pattern holds two coins, so clearing must add
    // exactly two to the list.
    const std::size_t freeCoins = Road().item_Type_Script[0].itemList.size();

    // With true every item is taken off the road; false, used for the police item below, spares
    // those that are still driving.
    Road().disableItemsAt(floor, true);
    EXPECT_FALSE(lifted->IsItemActive());
    EXPECT_EQ(lifted->transform()->parent(), nullptr);
    EXPECT_EQ(lifted->transform()->position(), PatternSystem::posStart);
    EXPECT_EQ(Road().item_Type_Script[0].itemList.size(), freeCoins + 2);
    // The lifted coin is the last of the floor's items, so it is also the last to go back.
    EXPECT_EQ(Road().item_Type_Script[0].itemList.back(), lifted);
}

TEST_F(FloorStreamingTest, ASparedPoliceItemIsFreeYetSkippedWhileItStaysOnTheRoad) {
    Road().patternItem = {Items({{RoadLane::Middle(), 5, kEnemy}})};
    Road().randomItem = 0;
    Road().ResetCounters();
    Road().Reseted();
    QueueFloor* floor = Road().queneFloor[2];
    ASSERT_EQ(floor->getItem.size(), 1u);
    Item* police = floor->getItem[0];

    Road().disableItemsAt(floor, false);
    // The item is now both active and in the free list, so a later search has to check for
    // activity and not trust the list alone.
    EXPECT_TRUE(police->IsItemActive()) << "spared where it drives";
    EXPECT_EQ(Road().item_Type_Script[2].itemList.back(), police) << "yet free again";

    // The police part's only copy is still on the road, so a new pattern finds none to lay.
    Road().randomItem = 0;
    QueueFloor* other = Road().queneFloor[1];
    Road().checkTypeItemFormAdd(other, false);
    EXPECT_TRUE(other->getItem.empty());
}

TEST_F(FloorStreamingTest, TheSearchForAFreeCopyStopsAtTheLanesCount) {
    Road().Reseted();
    QueueFloor* floor = Road().queneFloor[1];
    Road().disableItemsAt(floor, true);
    Road().patternItem = {Items({{RoadLane::Middle(), 5, kCoin}})};  // one coin in the lane
    Road().randomItem = 0;
    std::vector<Item*>& freeCoins = Road().item_Type_Script[0].itemList;
    ASSERT_GE(freeCoins.size(), 2u);
    // The lane needs one coin, so the search looks at the first free copy only. That one is taken,
    // and the second is never reached although it is free.
    freeCoins[0]->SetItemActive(true);  // still on the road, as a spared copy is
    const Item* second = freeCoins[1];
    ASSERT_FALSE(second->IsItemActive());
    Road().checkTypeItemFormAdd(floor, false);

    EXPECT_TRUE(floor->getItem.empty()) << "the second free copy lies beyond the lane's count of one";
    EXPECT_EQ(freeCoins[1], second);
}

TEST_F(FloorStreamingTest, TheTutorialsFasterPatternGoesOnTheQueuedFloorInsteadOfTheRecycledOne) {
    Road().Reseted();
    QueueFloor* recycled = Road().queneFloor[0];
    QueueFloor* faster = Road().queneFloor[2];  // index 1 once the recycled floor is out of the queue
    // Cleared first, so that items found on this floor afterwards can only come from the faster
    // pattern.
    Road().disableItemsAt(faster, true);
    Road().showItemPatternFaster = true;
    Road().showItemPatternFasterFloor = 1;
    DriveTo(64.0f);
    StepFrames(2);
    FramesUntilLaid();

    EXPECT_FALSE(faster->getItem.empty());
    EXPECT_TRUE(recycled->getItem.empty());
    EXPECT_FALSE(Road().showItemPatternFaster) << "only the next pattern comes faster";
}

TEST_F(FloorStreamingTest, BuildingsFaceTheRoadFromTheirSlots) {
    Road().Reseted();
    const QueueFloor* first = Road().queneFloor.front();
    ASSERT_EQ(first->getBuilding.size(), 3u);
    const Building* left = first->getBuilding[0];
    // The left slots are filled before the right ones, so indices 0 and 1 are on the left and 2 is
    // on the right.
    const Building* right = first->getBuilding[2];
    EXPECT_EQ(left->transform()->localPosition(), glm::vec3(-3, 0, 12));
    // Compared with a tolerance, because turning a vector by a rotation leaves small rounding
    // errors.
    EXPECT_NEAR(glm::distance(left->transform()->forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f) << "half a turn";
    EXPECT_EQ(right->transform()->localPosition(), glm::vec3(3, 0, 16));
    EXPECT_NEAR(glm::distance(right->transform()->forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_EQ(first->getBuilding[1]->transform()->localPosition(), glm::vec3(-3, 0, -16));
    EXPECT_TRUE(left->buildingActive);
}

TEST_F(FloorStreamingTest, SlotsStayEmptyWhenNoCopyOfTheirTypeIsFree) {
    Road().Reseted();
    QueueFloor* floor = Road().queneFloor.front();
    // Gives the floor's three houses back, so the slots can be filled again from what is free.
    Road().disableBuildingsAt(floor);
    // Of the four free houses, three are taken elsewhere.
    int taken = 0;
    for (Building* house : Road().building_Script)
        if (!house->buildingActive && taken < 3) {
            // Marking a house active is enough to make it count as taken; it need not stand on a
            // floor.
            house->buildingActive = true;
            ++taken;
        }
    Road().addBuildingToPattern(floor, false);
    // One house is left for three slots. The first left slot gets it, and the other two stay
    // unmarked so they do not pass for filled.
    ASSERT_EQ(floor->getBuilding.size(), 1u);
    EXPECT_EQ(floor->getBuilding[0]->transform()->localPosition(), glm::vec3(-3, 0, 12)) << "the first slot";
    EXPECT_TRUE(floor->floorClass->floor_Slot_Left[0]);
    EXPECT_FALSE(floor->floorClass->floor_Slot_Left[7]);
    EXPECT_FALSE(floor->floorClass->floor_Slot_Right[0]);
}

}  // namespace
