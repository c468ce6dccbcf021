#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/track_contents/Obstacle.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class ShippedRampPatternsTest : public testing_support::GameSceneFixture {};

// The generator lists as ramp patterns exactly those whose driving lanes hold an obstacle that
// finds a ramp part: the shipped plain ramp and the bus with its rear ramp.
TEST_F(ShippedRampPatternsTest, TheRampListIsThePatternsThatLayARamp) {
    LoadMenu();
    const PatternSystem& road = *PatternSystem::Instance();
    std::vector<int> rampTypes;
    for (std::size_t t = 0; t < road.item_Pref.size(); ++t) {
        auto* obstacle = road.item_Pref[t].Get()->GetComponent<Obstacle>();
        if (obstacle && obstacle->SetIsRamp()) rampTypes.push_back(static_cast<int>(t) + 1);
    }
    ASSERT_EQ(rampTypes.size(), 2u) << "the plain ramp and the bus with a ramp";
    std::vector<int> expected;
    for (std::size_t p = 0; p < road.patternItem.size(); ++p)
        for (const RoadLane* lane : RoadLane::CirculablePositions())
            for (const glm::vec2& cell : *road.patternItem[p].GetPatternItemTypesOn(lane))
                if (std::count(rampTypes.begin(), rampTypes.end(), static_cast<int>(cell.x)) &&
                    !std::count(expected.begin(), expected.end(), static_cast<int>(p)))
                    expected.push_back(static_cast<int>(p));
    std::sort(expected.begin(), expected.end());
    std::vector<int> listed = road.patternRampIndex;
    std::sort(listed.begin(), listed.end());
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(listed, expected);
}

}  // namespace
