/*
 * Checks how PatternSystem picks the building pattern, theme and material of a floor. The fixture
 * loads a small road with four item patterns, four building patterns and two themes, and sets the
 * race time to 130 s. The tests then write the road's clocks and flags directly, queue draws in
 * ScriptedRandom and call one selection method. Queued values have to follow the order in which
 * the code draws them. A returned pattern of -1 means that the floor gets no buildings, or no
 * items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/track_contents/FloorMaterialSelector.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::ScriptedRandom;
using testing_support::TrackFixture;

// Indices into the patternBuilding list that SetUp fills. Reordering that list means changing
// these as well.
constexpr int kHouse0 = 0, kHouse1 = 1, kCross0 = 2;
// Indices into patternItem, where 0 is the plain coin pattern.
constexpr int kEntrancePattern = 1, kCorridorPattern = 2, kExitPattern = 3;

// The building pattern of each laid floor, the theme changes that come with it, and the
// floor materials chosen once the item pattern is known.
class BuildingPatternSelectionTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        PatternSystem& road = Road();
        road.item_Pref = {Prefab("items/Coin"), Prefab("items/TunnelEntrance3"), Prefab("items/TunnelCorridor3"),
                          Prefab("items/TunnelExit3")};
        road.patternItem = {Items({{RoadLane::Left(), 0, 1}}), Items({{RoadLane::Middle(), 15, 2}}),
                            Items({{RoadLane::Middle(), 15, 3}}), Items({{RoadLane::Middle(), 15, 4}})};
        road.itemPatternDifficulty = {0, 0, 0, 0};
        road.building_Pref = {Prefab("buildings/House"), Prefab("buildings/Cross")};
        road.patternBuilding = {Buildings({0}, {}, 1), Buildings({1}, {}, 1), Buildings({}, {3}, 2), Buildings({}, {4}, 2)};
        // Gives patterns 0 and 2 to theme 0, and 1 and 3 to theme 1, so each theme has one pattern
        // with houses and one with a crossing.
        road.buildingPatternTheme = {0, 1, 0, 1};
        road.floor_Pref = Prefab("Floor");
        road.floorMaterialSelector = FloorMaterialSelector::Load("settings/FloorMaterials.json");
        LoadRoad();
        Road().ResetCounters();
        Run().raceTime = 130.0f;  // past the return of the opening patterns: every tunnel is available
        // Added after the road is loaded and its counters are reset, so changes raised during that
        // work are not counted.
        Road().OnThemeChanged.Add([this] { ++themeChanges; });
    }
    // The theme clock at `seconds` since the last change.
    static void ThemeClockAt(float seconds) { Road().themeTime = Run().raceTime - seconds; }

    ScriptedRandom random;
    int themeChanges = 0;
};

TEST_F(BuildingPatternSelectionTest, WithFewerThanTwoThemesTheThemeNeverChanges) {
    Road().buildingPatternTheme = {0, 0, 0, 0};
    // The theme list was just replaced, so the stored count goes back to -1 to be worked out again
    // from the new list.
    Road().numThemes = -1;
    // Far beyond the longest time a theme lasts, so only the lack of a second theme can hold the
    // change back.
    ThemeClockAt(500.0f);
    for (int floor = 0; floor < 20; ++floor) EXPECT_NE(Road().selectNextBuildingPattern(false), -1);
    EXPECT_EQ(Road().CurrentThemeId(), 0);
    EXPECT_EQ(themeChanges, 0);
    EXPECT_FALSE(Road().makeTunnel);
}

TEST_F(BuildingPatternSelectionTest, PastTheMinimumAThemeChangesOnAOneInFourDrawAndPastTheMaximumAlways) {
    // The helper turns an age into a moment: themeTime = 130 - 50 = 80. The race time must
    // therefore be set before it is called.
    ThemeClockAt(50.0f);
    // A draw of exactly 0.25 misses and 0.2 hits, so the draw has to be below a quarter.
    random.Value(0.25f);
    EXPECT_NE(Road().selectNextBuildingPattern(false), -1) << "the draw missed";
    EXPECT_EQ(themeChanges, 0);

    random.Value(0.2f).Int(0).Int(0);  // the change, the new theme among the others, the tunnel's lanes
    EXPECT_EQ(Road().selectNextBuildingPattern(false), -1) << "the floor of the change has no buildings";
    EXPECT_EQ(themeChanges, 1);
    EXPECT_EQ(Road().CurrentThemeId(), 1);
    EXPECT_EQ(Road().lastTheme, 0);
    EXPECT_TRUE(Road().makeTunnel);
    EXPECT_TRUE(Road().makeTunnelEntrance);
    EXPECT_EQ(Road().nextTunnelLaneType, TunnelType::LaneType::ThreeLanes);
    // Both clocks take the current race time, so the tunnel and the new theme are timed from this
    // floor.
    EXPECT_EQ(Road().tunnelTime, 130.0f);
    EXPECT_EQ(Road().themeTime, 130.0f);
    EXPECT_EQ(Road().selectNextBuildingPattern(false), -1) << "nor the tunnel's floors";

    // Stands in for the end of the tunnel without laying its floors. With noTunnelTime at 0 below,
    // that end lies 130 s back, well clear of the 10 s in which a theme may not change.
    Road().makeTunnel = false;
    ThemeClockAt(80.0f);
    Road().noTunnelTime = 0.0f;
    random.Int(0).Int(0);  // no draw for the change itself past the maximum
    EXPECT_EQ(Road().selectNextBuildingPattern(false), -1);
    // With two themes, the only other one is the first, so the theme goes back to 0.
    EXPECT_EQ(Road().CurrentThemeId(), 0);
    EXPECT_EQ(themeChanges, 2);
}

struct BlockCase {
    const char* what;
    std::function<void()> arrange;
    bool isInitialFloor;
};

class ThemeChangeBlockedTest : public BuildingPatternSelectionTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(ThemeChangeBlockedTest, KeepsTheThemeAndLaysBuildingsOfIt) {
    // At 80 s a change would be certain, so if the theme stays, the arranged condition is what
    // held it.
    ThemeClockAt(80.0f);
    GetParam().arrange();
    const int pattern = Road().selectNextBuildingPattern(GetParam().isInitialFloor);
    EXPECT_EQ(themeChanges, 0) << GetParam().what;
    EXPECT_EQ(Road().CurrentThemeId(), 0) << GetParam().what;
    // Both patterns of theme 0 are accepted, since the draw between them is not scripted.
    EXPECT_TRUE(pattern == kHouse0 || pattern == kCross0) << GetParam().what << ": " << pattern;
}

// The first case leaves 130 - 120.5 = 9.5 s since the tunnel, just inside the limit. An mpInd of 0
// already counts as a pattern under way, because it is an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeChangeBlockedTest,
    testing::Values(BlockCase{"within 10 s of a tunnel's end", [] { PatternSystem::Instance()->noTunnelTime = 120.5f; }, false},
                    BlockCase{"after a ramp pattern", [] { PatternSystem::Instance()->previousRamp = true; }, false},
                    BlockCase{"on a first floor", [] {}, true},
                    BlockCase{"during a multi-step pattern", [] { PatternSystem::Instance()->mpInd = 0; }, false},
                    BlockCase{"during the tutorial", [] { GameController::Instance()->tutorial = true; }, false},
                    BlockCase{"while items are off", [] { PatternSystem::Instance()->SetShouldInstantiateItems(false); }, false}));

TEST_F(BuildingPatternSelectionTest, FromATunnelThemeTiedToTunnelsTheDrawLandsOnAPlainTheme) {
    Road().buildingPatternTheme = {0, 1, 2, 1};
    Road().numThemes = -1;
    Road().tunnelWithTheme = true;
    Road().tunnelTheme = {1, 2};
    Road().theme = 1;
    // Themes 1 and 2 are both tied to tunnels, so leaving theme 1 has a single candidate. Even a
    // draw of 7 must end on theme 0.
    random.Int(7);
    Road().selectNextTheme();
    EXPECT_EQ(Road().CurrentThemeId(), 0);
    EXPECT_EQ(Road().lastTheme, 1);
}

TEST_F(BuildingPatternSelectionTest, ASaveMeInATunnelThemeTiedToTunnelsLeavesIt) {
    Road().buildingPatternTheme = {0, 1, 2, 1};
    Road().numThemes = -1;
    Road().tunnelWithTheme = true;
    Road().tunnelTheme = {1, 2};
    Road().theme = 2;
    Road().ResetCountersSaveMe();
    EXPECT_EQ(Road().CurrentThemeId(), 0);
    // The theme clock starts again at the current race time, so the plain theme gets its full
    // time.
    EXPECT_EQ(Road().themeTime, 130.0f);
    EXPECT_EQ(themeChanges, 0) << "no event";
}

struct CrossCase {
    const char* what;
    float raceTime;
    float crossTime;
    std::function<void()> arrange;
    bool isInitialFloor;
    bool allowed;
};

class CrossingTimingTest : public BuildingPatternSelectionTest, public testing::WithParamInterface<CrossCase> {};

TEST_P(CrossingTimingTest, RationsCrossingsByTime) {
    const CrossCase& c = GetParam();
    Run().raceTime = c.raceTime;
    Road().crossTime = c.crossTime;
    c.arrange();
    EXPECT_EQ(Road().buildingPatternWithCrossAllowed(c.isInitialFloor), c.allowed) << c.what;
}

// The two limits treat their edge differently. Exactly 15 s into the race is still too early,
// while exactly 40 - 35 = 5 s after the last crossing is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossingTimingTest,
    testing::Values(CrossCase{"15 s into the race", 15.0f, 0.0f, [] {}, false, false},
                    CrossCase{"just past 15 s", 15.5f, 0.0f, [] {}, false, true},
                    CrossCase{"5 s after the last", 40.0f, 35.0f, [] {}, false, true},
                    CrossCase{"4.5 s after the last", 40.0f, 35.5f, [] {}, false, false},
                    CrossCase{"a first floor", 40.0f, 0.0f, [] {}, true, false},
                    CrossCase{"the tutorial", 40.0f, 0.0f, [] { GameController::Instance()->tutorial = true; }, false, false},
                    CrossCase{"items off", 40.0f, 0.0f, [] { PatternSystem::Instance()->SetShouldInstantiateItems(false); }, false, false},
                    CrossCase{"a multi-step pattern", 40.0f, 0.0f, [] { PatternSystem::Instance()->mpInd = 0; }, false, false}));

TEST_F(BuildingPatternSelectionTest, AForcedBuildingPatternIsLaidWithoutADraw) {
    // Clears the settings when the test ends, even if an assertion or exception leaves it early;
    // otherwise the forced pattern would carry over into later tests.
    struct Reset {
        ~Reset() { DevSettings::Reset(); }
    } reset;
    // At 10 s the race is too young for crossings, so getting one shows that the forced pattern
    // skips that rule.
    Run().raceTime = 10.0f;
    ThemeClockAt(0.0f);
    DevSettings::Set("Dev.BuildingPattern", std::to_string(kCross0));
    EXPECT_EQ(Road().selectNextBuildingPattern(false), kCross0) << "even a crossing the clock forbids";
    EXPECT_EQ(random.pending(), 0u);
    // The list size, 4 here, is the first index past the end and must be refused with an
    // exception.
    DevSettings::Set("Dev.BuildingPattern", std::to_string(Road().patternBuilding.size()));
    EXPECT_THROW(Road().selectNextBuildingPattern(false), std::invalid_argument);
}

TEST_F(BuildingPatternSelectionTest, TheHundredthDrawIsTakenEvenWhenItIsAForbiddenCrossing) {
    Run().raceTime = 10.0f;
    ThemeClockAt(0.0f);
    // The same forbidden crossing is drawn each time. The first 99 are rejected and the hundredth
    // is accepted, which keeps the search from running forever.
    for (int draw = 0; draw < 100; ++draw) random.Int(kCross0);
    EXPECT_EQ(Road().selectNextBuildingPattern(false), kCross0);
    EXPECT_EQ(Road().crossTime, 10.0f) << "it still stamps the crossing time";
    EXPECT_EQ(random.pending(), 0u);
}

TEST_F(BuildingPatternSelectionTest, ACrossingPatternChosenStampsTheCrossingTime) {
    ThemeClockAt(0.0f);
    random.Int(kCross0);
    // The choice is stored on the road because the item choice below looks at the current building
    // pattern to see whether it is a crossing.
    Road().randomBuilding = Road().selectNextBuildingPattern(false);
    EXPECT_EQ(Road().randomBuilding, kCross0);
    EXPECT_EQ(Road().crossTime, 130.0f);
    Road().nItemPatterns = 10;
    EXPECT_EQ(Road().getItemPattern(false), -1) << "its floor has no items";
}

// --- floor materials -----------------------------------------------------------------------

class FloorMaterialTest : public BuildingPatternSelectionTest {
protected:
    QueueFloor* Floor() { return Road().queneFloor.front(); }
    std::vector<std::string> Materials() {
        std::vector<std::string> names;
        // Names follow the order of the renderers, so a position in the list stands for one piece
        // of the floor. A renderer without a material still takes its place, as none.
        for (auto* r : Floor()->floorObj->GetComponentsInChildren<engine::MeshRenderer>())
            names.push_back(r->sharedMaterial() ? r->sharedMaterial()->name : "none");
        return names;
    }
};

TEST_F(FloorMaterialTest, APlainFloorTakesItsThemeOnItsFloorPieces) {
    Road().theme = 1;
    Road().selectFloorMaterial(Floor(), 0);
    EXPECT_EQ(Materials(), (std::vector<std::string>{"Theme1", "Theme1", "none", "none"}));
}

TEST_F(FloorMaterialTest, TheFirstRendererTurnsBackStraightWhenTheFloorTakesItsMaterial) {
    const auto renderers = Floor()->floorObj->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_GE(renderers.size(), 2u);
    const glm::vec3 turned(0.0f, 90.0f, 0.0f);
    // Turns all the pieces, so that the first going back to zero and the second staying at 90
    // degrees can be told apart.
    for (auto* r : renderers) r->transform()->SetLocalEulerAngles(turned);
    Road().selectFloorMaterial(Floor(), 0);

    EXPECT_NEAR(glm::length(renderers[0]->transform()->localEulerAngles()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(renderers[1]->transform()->localEulerAngles(), turned), 0.0f, 1e-3f);
}

TEST_F(FloorMaterialTest, TheEntranceJoinsTheOldThemeAtItsBeginning) {
    Road().lastTheme = 0;
    Road().theme = 1;
    Road().makeTunnel = true;
    Road().selectFloorMaterial(Floor(), kEntrancePattern);
    EXPECT_EQ(Materials(), (std::vector<std::string>{"Transition0", "Tunnel", "none", "none"}));
    // The same floor is used again, and the corridor has to overwrite the transition that the
    // entrance left on the first piece.
    Road().selectFloorMaterial(Floor(), kCorridorPattern);
    EXPECT_EQ(Materials(), (std::vector<std::string>{"Tunnel", "Tunnel", "none", "none"}));
}

TEST_F(FloorMaterialTest, TheExitJoinsTheNewThemeAtItsEnd) {
    Road().lastTheme = 0;
    Road().theme = 1;
    Road().makeTunnel = false;
    Road().selectFloorMaterial(Floor(), kExitPattern);
    EXPECT_EQ(Materials(), (std::vector<std::string>{"Tunnel", "Tunnel", "none", "Transition1"}));
    // The exit finishes the change of theme, so the old theme catches up with the new one.
    EXPECT_EQ(Road().lastTheme, 1);
    // With makeTunnel off, the corridor pattern gets the theme's material on the first two pieces.
    // The last piece is not touched and keeps the transition from the call before.
    Road().selectFloorMaterial(Floor(), kCorridorPattern);
    EXPECT_EQ(Materials(), (std::vector<std::string>{"Theme1", "Theme1", "none", "Transition1"}))
        << "an exit that fell back to a corridor keeps the theme's floor";
}

}  // namespace
