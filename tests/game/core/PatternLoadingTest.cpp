/*
 * Loading the road makes the item, building and floor copies during the first frames, and these
 * tests watch that progress and then inspect the pools it leaves. The fixture hands over prefabs
 * and patterns before any frame runs, since the pool sizes are worked out from them. One test
 * steps single frames to sample the percent and the complete flag; the others call LoadRoad and
 * look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/track/Building.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::TrackFixture;

// Building the pools over the first frames.
class PatternLoadingTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        PatternSystem& road = Road();
        // The order gives the numbers used in patterns, counted from 1: 1 is the coin and 2 the
        // obstacle. The third prefab is in no pattern, which covers a template that nothing needs.
        road.item_Pref = {Prefab("items/Coin"), Prefab("items/Obstacle"), Prefab("items/EnemyPart")};
        road.building_Pref = {Prefab("buildings/House"), Prefab("buildings/Cross")};
        road.floor_Pref = Prefab("Floor");
        road.spawnObj_Pref = Prefab("SpawnCheck");
        road.patternItem = {Items({{RoadLane::Left(), 0, 1}, {RoadLane::Left(), 1, 1}, {RoadLane::Middle(), 4, 2}}),
                            Items({{RoadLane::Right(), 0, 1}, {RoadLane::SubLeft(), 5, 1}, {RoadLane::SubRight(), 5, 1}})};
        road.itemPatternDifficulty = {0, 0};
        road.patternBuilding = {Buildings({0, 1, 2}, {0}, 1)};
    }
};

TEST_F(PatternLoadingTest, ThePercentClimbsOverThreeFramesAndLoadingCompletesInTheNext) {
    std::vector<float> percentAtRaise;
    Road().OnLoadingComplete.Add([&] {
        // Values are taken at the moment of the raise: the percent is already 100 while the
        // complete flag is still false, so a listener cannot rely on that flag.
        percentAtRaise.push_back(Road().GetLoadingPercent());
        EXPECT_FALSE(Road().GetLoadingComplete());
    });
    EXPECT_EQ(Road().GetLoadingPercent(), 0.0f);

    std::vector<float> percent;
    std::vector<bool> complete;
    for (int frame = 0; frame < 5; ++frame) {
        StepFrames(1);
        percent.push_back(Road().GetLoadingPercent());
        complete.push_back(Road().GetLoadingComplete());
    }
    EXPECT_EQ(percent, (std::vector<float>{3, 9, 100, 100, 100}));
    EXPECT_EQ(complete, (std::vector<bool>{false, false, false, true, true})) << "the third frame after the start";
    // A single entry also shows that the event was raised once over the five frames.
    EXPECT_EQ(percentAtRaise, (std::vector<float>{100}));
}

TEST_F(PatternLoadingTest, PoolsHoldFourFloorsOfTheNeediestPatternPlusOneOfEachTemplate) {
    LoadRoad();
    PatternSystem& road = Road();
    // Coins: three in the second pattern (one driving lane, two sub-lanes); obstacles: one;
    // the police part: none, yet one copy.
    EXPECT_EQ(road.amountItemSpawn, (std::vector<int>{13, 5, 1}));
    // The only building pattern holds four houses, so 4 * 4 + 1 = 17; the unused cross still gets
    // its one copy.
    EXPECT_EQ(road.amountBuildingSpawn, (std::vector<int>{17, 1}));
    ASSERT_EQ(road.item_Type_Script.size(), 3u);
    EXPECT_EQ(road.item_Type_Script[0].itemList.size(), 13u);
    EXPECT_EQ(road.item_Obj.size(), 19u);
    EXPECT_EQ(road.building_Script.size(), 18u);
    EXPECT_EQ(road.queneFloor.size(), 4u);
    for (const RoadLane* lane : RoadLane::OrderedPositions())
        EXPECT_EQ(road.amountItemOnPatternByRoadPosition.at(lane), (std::vector<int>{0, 0, 0}));
}

TEST_F(PatternLoadingTest, CopiesAreNamedParkedHiddenAndKnowTheirTemplate) {
    LoadRoad();
    PatternSystem& road = Road();
    // The flat lists hold the copies template by template: coins fill 0 to 12, so 13 is the first
    // obstacle, and houses fill 0 to 16, so 17 is the first cross.
    EXPECT_EQ(road.item_Obj[13]->name, "Item[1][0]");
    EXPECT_EQ(road.building_Obj[17]->name, "Building[1][0]");
    EXPECT_EQ(road.floor_Obj[3]->name, "Floor[3]");
    // itemID counts templates from 1 and buildIndex counts them from 0, so the second template is
    // 2 here and 1 below.
    EXPECT_EQ(road.item_Type_Script[1].itemList[0]->itemID, 2);
    EXPECT_EQ(road.building_Script[17]->buildIndex, 1);
    for (engine::GameObject* copy : road.item_Obj) {
        EXPECT_FALSE(copy->activeSelf()) << copy->name;
        EXPECT_EQ(copy->transform()->position(), PatternSystem::posStart);
    }
    for (engine::GameObject* copy : road.building_Obj) EXPECT_FALSE(copy->activeSelf()) << copy->name;
    EXPECT_TRUE(road.floor_Obj[0]->activeSelf()) << "floors stay shown at the parking place";
    ASSERT_NE(road.colSpawnCheck, nullptr);
    EXPECT_EQ(road.colSpawnCheck, ColliderSpawnCheck::Instance());
    EXPECT_EQ(road.colSpawnCheck->headParent, road.spawnObj_Obj);
    EXPECT_EQ(road.floor_Obj[0]->scene(), world().scenes().persistentScene()) << "the pools outlive the scene";
}

}  // namespace
