/*
 * Runs the game scene from the menu into a race and inspects the road that PatternSystem keeps.
 * One test looks at the road as the race opens, the other lets a simulated minute pass and checks
 * that floors are laid again ahead of the car from a fixed stock. Both need LoadMenu before
 * StartRace, since the road is read through the PatternSystem singleton once the race is running.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/World.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The road of the game scene with the shipped patterns, under a race.
class RoadSceneTest : public testing_support::GameSceneFixture {
protected:
    static PatternSystem& Road() { return *PatternSystem::Instance(); }
    // Every pooled item is either free or on exactly one floor.
    static std::size_t ItemsAccountedFor() {
        // An item held by both a free list and a floor is counted twice and one held by neither is
        // missed, so either slip moves the sum away from the size of item_Obj.
        std::size_t n = 0;
        for (const Item_Type& freeList : Road().item_Type_Script) n += freeList.itemList.size();
        for (const QueueFloor* floor : Road().queneFloor) n += floor->getItem.size();
        return n;
    }
};

TEST_F(RoadSceneTest, ARaceOpensOnTheStartLayoutAndTheCheckerFollowsThePlayersCar) {
    LoadMenu();
    StartRace();
    ASSERT_TRUE(Road().GetLoadingComplete());
    EXPECT_EQ(Road().queneFloor.size(), 4u);
    EXPECT_EQ(ColliderSpawnCheck::Instance()->player.get(), Run().GetPlayerController()->gameObject());
    for (const QueueFloor* floor : Road().queneFloor) EXPECT_FALSE(floor->getBuilding.empty());
}

TEST_F(RoadSceneTest, DrivingOnRecyclesTheRoadWithConstantPoolsAndNothingMade) {
    LoadMenu();
    StartRace();
    const std::size_t pooled = Road().item_Obj.size();
    ASSERT_EQ(ItemsAccountedFor(), pooled);
    // Taken after the race has started, so that whatever loading creates is already part of the
    // baseline.
    const std::size_t components = world().componentCount();
    Controller* car = Run().GetPlayerController();

    int recycles = 0;
    float lastFront = Road().queneFloor.back()->floorObj->transform()->position().z;
    for (int second = 0; second < 60; ++second) {
        StepSeconds(1.0);
        const float front = Road().queneFloor.back()->floorObj->transform()->position().z;
        // Several floors can be laid within one second, so the distance is turned into floors:
        // with a spacing of 30, a front that moved 60 adds 2.
        if (front > lastFront) recycles += static_cast<int>((front - lastFront) / Road().nextPosFloor);
        lastFront = front;
        // Seconds that end in the middle of a recycle skip the checks below, but lastFront is
        // already updated, so their floors still count.
        if (!Road().updateFloorEnded) continue;
        ASSERT_EQ(Road().queneFloor.size(), 4u);
        EXPECT_EQ(ItemsAccountedFor(), pooled);
        const float carZ = car->transform()->position().z;
        EXPECT_LT(carZ, Road().queneFloor.back()->floorObj->transform()->position().z) << "the road stays ahead";
    }
    EXPECT_GT(recycles, 5);
    EXPECT_EQ(Road().item_Obj.size(), pooled);
    EXPECT_EQ(world().componentCount(), components) << "a recycle makes and destroys nothing";
}

}  // namespace
