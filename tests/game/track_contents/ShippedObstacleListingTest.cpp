/*
 * Checks that the road's list of active obstacles agrees with the state of the pooled items during
 * a running race. For each kind it finds a pattern that places the template, forces that pattern
 * through a developer setting, and steps until a copy becomes active and later inactive again. The
 * pooled copies are reused as floors recycle, so the test follows one copy through its use instead
 * of waiting for it to be destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race on the shipped road, tutorial done, the falling obstacles' window open; each test forces
// the road's item pattern to one that holds a kind.
class ShippedObstacleListingTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }
    void TearDown() override {
        // Clears the forced pattern, which would otherwise outlive this test, before the scene is
        // taken down.
        DevSettings::Reset();
        GameSceneFixture::TearDown();
    }
    // The first pattern that places the template of `prefab`, -1 when none does.
    static int PatternWith(const std::string& prefab) {
        const PatternSystem& road = *PatternSystem::Instance();
        int type = 0;
        // Item types count from 1: the template at index 2 is type 3. Zero is left to mean that
        // the template is not in the table.
        for (std::size_t t = 0; t < road.item_Pref.size(); ++t)
            if (road.item_Pref[t].path() == prefab) type = static_cast<int>(t) + 1;
        // Searches pattern by pattern over every lane, so the lowest matching index is returned.
        // The cell's x holds the item type as a float.
        for (std::size_t p = 0; p < road.patternItem.size(); ++p)
            for (const RoadLane* lane : RoadLane::OrderedPositions())
                for (const glm::vec2& cell : *road.patternItem[p].GetPatternItemTypesOn(lane))
                    if (type != 0 && static_cast<int>(cell.x) == type) return static_cast<int>(p);
        return -1;
    }
    // The pooled copies of the template.
    static std::vector<Item*> CopiesOf(const std::string& prefab) {
        const PatternSystem& road = *PatternSystem::Instance();
        std::vector<Item*> copies;
        // itemID counts from 1 like the types, hence the minus one; pooled objects without an Item
        // are passed over.
        for (engine::GameObject* copy : road.item_Obj)
            if (Item* item = copy->GetComponent<Item>();
                item && road.item_Pref[static_cast<std::size_t>(item->itemID - 1)].path() == prefab)
                copies.push_back(item);
        return copies;
    }
    static bool Listed(const Item& item) {
        const auto& list = PatternSystem::Instance()->GetActiveObstacles().items();
        // Exactly one entry is required, so a copy listed twice fails just like one not listed.
        return std::count(list.begin(), list.end(), item.gameObject()) == 1;
    }
    // Steps until `done` or `seconds` have gone by; false when they went by first.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        // Seconds become frames at 60 a second: a limit of 60 s allows 3600 frames.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            // Asked before stepping, so a condition that already holds costs no frame.
            if (done()) return true;
            Run().raceTime = std::max(Run().raceTime, 200.0f);  // every floor may get its falling block
            StepFrames(1);
        }
        // The last step may have met the condition after the check in the loop.
        return done();
    }
};

TEST_F(ShippedObstacleListingTest, EachKindIsListedWhilePlacedAndGoneOnceItsFloorRecycles) {
    for (const char* name : {"Cone", "Barrier", "Bus", "Barricade", "TunnelWall", "VerticalObstacle", "MovingCar"}) {
        SCOPED_TRACE(name);
        const std::string prefab = std::string("prefabs/track/items/") + name + ".json";
        const int pattern = PatternWith(prefab);
        ASSERT_GE(pattern, 0) << "no shipped pattern places it";
        // Replaces the pattern forced for the previous kind; the race itself goes on.
        DevSettings::Set("Dev.ItemPattern", std::to_string(pattern));
        const std::vector<Item*> copies = CopiesOf(prefab);
        ASSERT_FALSE(copies.empty());
        Item* placed = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                // With several copies active the last one is followed; any of them would serve.
                for (Item* copy : copies)
                    if (copy->itemActive) placed = copy;
                return placed != nullptr;
            },
            60.0));
        EXPECT_TRUE(Listed(*placed));
        // Compares the whole pool in both directions: active copies must be listed and idle ones
        // must not.
        for (Item* copy : copies) EXPECT_EQ(Listed(*copy), copy->itemActive) << copy->gameObject()->name;
        // Waits on the same copy, since others of its kind may still be active on later floors.
        ASSERT_TRUE(StepUntil([&] { return !placed->itemActive; }, 60.0)) << "its floor never recycled";
        EXPECT_FALSE(Listed(*placed));
    }
}

}  // namespace
