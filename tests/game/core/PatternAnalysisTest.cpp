/*
 * Checks what the road generator derives from its pattern tables when LoadRoad runs: counts per
 * pattern, spawn pool sizes, the lists of tunnel, ramp and crossing patterns, and which tunnel
 * kinds each difficulty offers. Those tests fill the tables of the shared Road() first, then load,
 * then read the results, since tables changed after loading would not be counted. The theme,
 * multi-step and slot tests ask the road without loading it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/RoadSide.h"
#include "game/core/track/TunnelType.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::TrackFixture;

// Item types of the templates below, 1-based as in the patterns.
constexpr float kCoin = 1, kObstacle = 2, kRamp = 3, kEntrance3 = 4, kCorridor3 = 5, kCorridor2L = 6;

// What the generator derives from its patterns once, when it starts.
class PatternAnalysisTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        PatternSystem& road = Road();
        // The order fixes the item types: a cell value n means entry n - 1, so 1 is the coin and 6
        // the left two-lane corridor. Counts and pool sizes are listed in this same order.
        road.item_Pref = {Prefab("items/Coin"), Prefab("items/Obstacle"), Prefab("items/Ramp"),
                          Prefab("items/TunnelEntrance3"), Prefab("items/TunnelCorridor3"),
                          Prefab("items/TunnelCorridor2L")};
        road.building_Pref = {Prefab("buildings/House"), Prefab("buildings/Cross")};
        road.difficultyTimeMin = {30, 60};
        road.difficultyTimeMax = {45, 80};
    }
    // at throws for a kind that has no entry, so a kind without patterns must still have an empty
    // list.
    static const std::vector<int>& Tunnels(const TunnelType* kind) {
        return Road().tunnelPatternIndexesByTunnelType.at(kind);
    }
    static std::vector<bool> Available(const TunnelType* kind) {
        return Road().tunnelTypesAvailableForEachDifficulty.at(kind);
    }
};

TEST_F(PatternAnalysisTest, SubLaneCellsCountForThePoolsButMakeNoTunnelOrRampPattern) {
    Road().patternItem = {Items({{RoadLane::SubLeft(), 3, kEntrance3}, {RoadLane::SubRight(), 4, kRamp},
                                 {RoadLane::SubLeft(), 5, kCoin}, {RoadLane::SubRight(), 6, kCoin}})};
    Road().itemPatternDifficulty = {0};
    LoadRoad();

    EXPECT_EQ(Road()._itemType[0].item, (std::vector<int>{2, 0, 1, 1, 0, 0}));
    // Four times the count plus one: 2 coins give 9, 1 ramp or entrance gives 5, and an item that
    // does not occur still gets 1.
    EXPECT_EQ(Road().amountItemSpawn, (std::vector<int>{9, 1, 5, 5, 1, 1})) << "four floors of the pattern, plus one";
    EXPECT_TRUE(Tunnels(TunnelType::ThreeLanesEntrance()).empty());
    EXPECT_TRUE(Road().patternRampIndex.empty());
}

TEST_F(PatternAnalysisTest, CellsBeyondTheTemplatesAndBetweenTypesAreIgnored) {
    // With six templates, 7 is the first value past the end, 99 lies far beyond it and 1.5 falls
    // between coin and obstacle. That leaves the coin in row 3 as the one cell that counts.
    Road().patternItem = {Items({{RoadLane::Left(), 0, 7.0f}, {RoadLane::Middle(), 1, 99.0f}, {RoadLane::Right(), 2, 1.5f},
                                 {RoadLane::Right(), 3, kCoin}})};
    Road().itemPatternDifficulty = {0};
    LoadRoad();

    EXPECT_EQ(Road()._itemType[0].item, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    for (const TunnelType* kind : TunnelType::AllTypes()) EXPECT_TRUE(Tunnels(kind).empty());
}

TEST_F(PatternAnalysisTest, EachTunnelKindListsAPatternOnceAndMarksItsLevelAvailable) {
    Road().patternItem = {
        Items({{RoadLane::Left(), 0, kCoin}}),
        Items({{RoadLane::Middle(), 15, kCorridor3}, {RoadLane::Left(), 20, kCorridor3}, {RoadLane::Right(), 2, kEntrance3}}),
        Items({{RoadLane::Middle(), 15, kCorridor3}}),
        Items({{RoadLane::Right(), 15, kCorridor2L}}),
    };
    // One difficulty for each pattern above, matched by index.
    Road().itemPatternDifficulty = {0, 1, 2, 2};
    LoadRoad();

    // Pattern 1 has two corridor cells, in different lanes and rows, yet appears once.
    EXPECT_EQ(Tunnels(TunnelType::ThreeLanesCorridor()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tunnels(TunnelType::ThreeLanesEntrance()), (std::vector<int>{1}));
    EXPECT_EQ(Tunnels(TunnelType::TwoLanesLeftCorridor()), (std::vector<int>{3}));
    EXPECT_TRUE(Tunnels(TunnelType::TwoLanesRightCorridor()).empty());
    // Indexed by difficulty: the corridor occurs in pattern 1 (level 1) and pattern 2 (level 2),
    // but in no pattern of level 0.
    EXPECT_EQ(Available(TunnelType::ThreeLanesCorridor()), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Available(TunnelType::ThreeLanesEntrance()), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Available(TunnelType::TwoLanesLeftCorridor()), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(Road().patternIndexContainsTunnel(1));
    EXPECT_FALSE(Road().patternIndexContainsTunnel(0));
    EXPECT_TRUE(Road().patternIndexContainsTunnelOfType(1, TunnelType::BuildingType::Entrance));
    EXPECT_FALSE(Road().patternIndexContainsTunnelOfType(2, TunnelType::BuildingType::Exit));
}

TEST_F(PatternAnalysisTest, RampAndCrossingListsHoldEachPatternOnceInOrder) {
    Road().patternItem = {Items({{RoadLane::Left(), 0, kRamp}, {RoadLane::Right(), 9, kRamp}}),
                          Items({{RoadLane::Middle(), 0, kObstacle}}), Items({{RoadLane::Middle(), 30, kRamp}})};
    Road().itemPatternDifficulty = {0, 0, 0};
    Road().patternBuilding = {Buildings({0}, {}, 1), Buildings({3}, {5}, 2), Buildings({}, {1, 2}, 2)};
    LoadRoad();

    // Pattern 0 has ramps in two lanes and is still listed once.
    EXPECT_EQ(Road().patternRampIndex, (std::vector<int>{0, 2}));
    // Building types count from 1 as well, so type 2 is the Cross template used by patterns 1 and
    // 2.
    EXPECT_EQ(Road().patternCrossIndex, (std::vector<int>{1, 2}));
    EXPECT_EQ(Road()._buildingType[2].item, (std::vector<int>{0, 2}));
    // Pools follow the largest count within one pattern, not the sum over patterns: at most 1
    // house gives 4 * 1 + 1 = 5, at most 2 crossings give 4 * 2 + 1 = 9.
    EXPECT_EQ(Road().amountBuildingSpawn, (std::vector<int>{5, 9}));
}

TEST_F(PatternAnalysisTest, ThemesCountFromTheThemeTableAndPatternsPastItFitEveryTheme) {
    Road().patternBuilding = {Buildings({0}, {}, 1), Buildings({1}, {}, 1), Buildings({2}, {}, 1)};
    // Covers patterns 0 and 1 only. Under theme 1 both are refused, as they belong to themes 2 and
    // 0, while pattern 2 has no entry and is allowed.
    Road().buildingPatternTheme = {2, 0};
    EXPECT_EQ(Road().GetNumThemes(), 3);
    Road().theme = 1;
    EXPECT_FALSE(Road().buildingIsAllowedForCurrentTheme(0));
    EXPECT_FALSE(Road().buildingIsAllowedForCurrentTheme(1));
    EXPECT_TRUE(Road().buildingIsAllowedForCurrentTheme(2));
}

TEST_F(PatternAnalysisTest, AnEmptyThemeTableMeansNoThemes) {
    Road().buildingPatternTheme.clear();
    // The answer is -1 and not 0, so it must not be used as a count without a check.
    EXPECT_EQ(Road().GetNumThemes(), -1);
}

TEST_F(PatternAnalysisTest, TheMultiStepLookupAnswersTheLastOccurrence) {
    // 4 stands at place 0 of the first sequence and at place 2 of the second; the later one wins,
    // giving 1 and 2. A pattern found nowhere gives -1 for both.
    Road().multiplePatterns = {{{4, 5, 6}}, {{7, 8, 4}}, {{9}}};
    const MultiplePatternResponse last = Road().getMultipleItemPattern(4);
    EXPECT_EQ(last.multiplePatternsInd, 1);
    EXPECT_EQ(last.patternInd, 2);
    const MultiplePatternResponse none = Road().getMultipleItemPattern(3);
    EXPECT_EQ(none.multiplePatternsInd, -1);
    EXPECT_EQ(none.patternInd, -1);
}

TEST_F(PatternAnalysisTest, SlotGeometryFollowsTheSidesAndLanes) {
    const auto& left = Road().defaultBuildingPositionByRoadSide.at(RoadSide::Left());
    const auto& right = Road().defaultBuildingPositionByRoadSide.at(RoadSide::Right());
    // Both sides span 28 units from far to near, but the left slots are shifted 4 units towards
    // negative z against the right ones.
    EXPECT_EQ(left.front(), glm::vec3(-3, 0, 12));
    EXPECT_EQ(left.back(), glm::vec3(-3, 0, -16));
    EXPECT_EQ(right.front(), glm::vec3(3, 0, 16));
    EXPECT_EQ(right.back(), glm::vec3(3, 0, -12));
    const auto& subRight = Road().defaulPositionItemByRoadPosition.at(RoadLane::SubRight());
    // 31 rows from z 15 down to -15, which fits one unit per row with row 0 at the far end.
    ASSERT_EQ(subRight.size(), 31u);
    EXPECT_EQ(subRight[0], glm::vec3(0.9f, 0, 15));
    EXPECT_EQ(subRight[30], glm::vec3(0.9f, 0, -15));
}

}  // namespace
