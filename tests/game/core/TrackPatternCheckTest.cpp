/*
 * Checks the problem lines TrackPatternCheck reports for item and building patterns. The fixture
 * builds a small sound set in memory, and most tests break one thing in it and call Problems
 * again, which reads the fields as they stand at that moment. The last tests use whole data roots
 * on disk instead: one broken on purpose, which must be reported in full and must stop the scene
 * from loading, and the shipped one, which must give no line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TagsAndLayersReader.h"
#include "game/core/track/Building.h"
#include "game/core/track/BuildingPatternSet.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/TrackPatternCheck.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::TrackFixture;

// For tests where other lines may stand beside the expected one; `part` may be any piece of a
// line.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Gives an empty string for no lines, so a comparison with "" checks that there are no problems
// and prints them if there are.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The rules that tie the pattern files to their templates and to each other.
class TrackPatternCheckTest : public TrackFixture {
protected:
    // The smallest set without a problem: a pattern for each of the three corridor widths, a level
    // for each pattern, and two different themes, which make the corridors necessary.
    void SetUp() override {
        TrackFixture::SetUp();
        items.file = "patterns/Road.items.txt";
        AddItemTemplate("c", "items/Coin");
        for (const char* lanes : {"3", "2L", "2R"}) AddItemTemplate(std::string("TU") + lanes, std::string("items/TunnelCorridor") + lanes);
        // Item numbers count the templates from 1, so p + 2 skips the coin: patterns 0, 1 and 2
        // hold TU3, TU2L and TU2R, each in the middle lane at row 15.
        for (int p = 0; p < 3; ++p) items.patternItem.push_back(Items({{RoadLane::Middle(), 15, static_cast<float>(p + 2)}}));
        items.itemPatternDifficulty = {1, 1, 1};
        buildings.file = "patterns/Road.buildings.txt";
        buildings.templates.symbols = {"H"};
        buildings.templates.prefabs = {"prefabs/buildings/House.json"};
        buildingTemplates = {House()};
        buildings.patternBuilding.resize(2);
        buildings.buildingPatternTheme = {0, 1};
    }
    // Symbols, prefabs and components are lists with a shared index, so all three grow together. A
    // prefab that is missing or has no Item still takes its place, as null.
    void AddItemTemplate(const std::string& symbol, const std::string& prefab) {
        items.templates.symbols.push_back(symbol);
        items.templates.prefabs.push_back("prefabs/" + prefab + ".json");
        engine::GameObject* go = Prefab(prefab).Get();
        itemTemplates.push_back(go ? go->GetComponent<Item>() : nullptr);
    }
    static const Building* House() { return Prefab("buildings/House").Get()->GetComponent<Building>(); }
    std::vector<std::string> Problems(bool tunnelWithTheme = false) const {
        return TrackPatternCheck::Problems(items, itemTemplates, buildings, buildingTemplates, tunnelWithTheme);
    }

    ItemPatternSet items;
    BuildingPatternSet buildings;
    // Entry i belongs to entry i of items.templates; the building list below is tied to its
    // templates in the same way.
    std::vector<const Item*> itemTemplates;
    std::vector<const Building*> buildingTemplates;
};

TEST_F(TrackPatternCheckTest, SoundDataHasNoProblem) { EXPECT_EQ(Joined(Problems()), ""); }

TEST_F(TrackPatternCheckTest, ATemplateWithoutItsComponentIsNamed) {
    AddItemTemplate("N", "items/NoItem");
    buildings.templates.symbols.push_back("Z");
    buildings.templates.prefabs.push_back("prefabs/buildings/NoBuilding.json");
    // The null stands for a prefab without a Building, as AddItemTemplate adds one for a prefab
    // without an Item.
    buildingTemplates.push_back(nullptr);
    const auto lines = Problems();
    EXPECT_TRUE(AnyLineHas(lines, "patterns/Road.items.txt: template 'N' (prefabs/items/NoItem.json): the prefab carries "
                                  "no Item component"))
        << Joined(lines);
    EXPECT_TRUE(AnyLineHas(lines, "patterns/Road.buildings.txt: template 'Z'")) << Joined(lines);
}

TEST_F(TrackPatternCheckTest, ATunnelPatternWithoutALevelIsNamedWithItsCell) {
    // Three patterns but two levels: pattern 2, counted from 0, is left without one.
    items.itemPatternDifficulty = {1, 1};
    EXPECT_EQ(Joined(Problems()),
              "patterns/Road.items.txt: pattern 2: row 15, lane Middle: a tunnel piece, so the pattern needs a level\n");
}

TEST_F(TrackPatternCheckTest, WithSeveralThemesEveryTunnelCorridorMustExist) {
    // Takes out the only pattern with the TU2R corridor. Its level stays behind, and the last
    // expectation shows that a spare level is no problem.
    items.patternItem.pop_back();
    EXPECT_TRUE(AnyLineHas(Problems(), "no pattern holds a two-lane right tunnel corridor")) << Joined(Problems());
    // Both building patterns now share theme 0.
    buildings.buildingPatternTheme = {0, 0};
    EXPECT_EQ(Joined(Problems()), "") << "one theme: no theme change opens a tunnel";
}

TEST_F(TrackPatternCheckTest, ACorridorInASubLaneDoesNotCount) {
    // Replaces the only TU2L corridor with the same item in a sub lane, so the piece is still in
    // the patterns but not where it counts.
    items.patternItem[1] = Items({{RoadLane::SubLeft(), 15, 3.0f}});
    EXPECT_TRUE(AnyLineHas(Problems(), "two-lane left tunnel corridor")) << Joined(Problems());
}

TEST_F(TrackPatternCheckTest, TunnelsTiedToThemesNeedAThemeThatIsNoTunnelTheme) {
    // Both themes are tunnel themes, which matters only when tunnels are tied to themes, the flag
    // passed to Problems. With {1}, theme 0 is left for the open road.
    buildings.tunnelTheme = {0, 1};
    EXPECT_EQ(Joined(Problems(false)), "");
    EXPECT_TRUE(AnyLineHas(Problems(true), "every theme is a tunnel theme")) << Joined(Problems(true));
    buildings.tunnelTheme = {1};
    EXPECT_EQ(Joined(Problems(true)), "");
}

TEST_F(TrackPatternCheckTest, TheRoadNeedsAFloorAndASpawnCheckerWithItsComponent) {
    // The floor is missing altogether, while the spawn checker is a prefab that exists but lacks
    // the component, so both ways to fail are covered.
    const auto lines = TrackPatternCheck::RoadTemplateProblems("scenes/X.json: Road", nullptr, Prefab("Floor").Get());
    EXPECT_TRUE(AnyLineHas(lines, "scenes/X.json: Road: field 'PatternSystem.floor_Pref'")) << Joined(lines);
    EXPECT_TRUE(AnyLineHas(lines, "field 'PatternSystem.spawnObj_Pref': the spawn checker template needs a "
                                  "ColliderSpawnCheck"))
        << Joined(lines);
    EXPECT_EQ(Joined(TrackPatternCheck::RoadTemplateProblems("", Prefab("Floor").Get(), Prefab("SpawnCheck").Get())), "");
}

// All the breaks sit in one root, so this also shows that the validator goes on after the first
// problem it finds.
TEST(TrackPatternValidationTest, TheDataValidatorReportsEveryBrokenRuleOfAPatternRoot) {
    const auto lines =
        engine::DataValidator::ValidateAll(std::string(BRACKENVOLT_TEST_DATA_DIR) + "/data/track_broken");
    const std::string all = Joined(lines);
    EXPECT_TRUE(AnyLineHas(lines, "patterns/Broken.items.txt: template 'N' (prefabs/items/NoItem.json)")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "patterns/Broken.items.txt: pattern 12 (Corridor without a level): row 15, lane Middle: a tunnel piece")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "patterns/Broken.buildings.txt: template 'Z'")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "two-lane left tunnel corridor")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "every theme is a tunnel theme")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "scenes/Road.json: PatternSystemManager: field 'PatternSystem.floor_Pref'")) << all;
    EXPECT_TRUE(AnyLineHas(lines, "field 'PatternSystem.spawnObj_Pref'")) << all;
}

TEST_F(TrackPatternCheckTest, TheShippedPatternsBreakNoRule) {
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    // The shipped templates use the shipped tags and layers.
    engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"), "settings/tags_layers.json");
    EXPECT_EQ(Joined(TrackPatternCheck::ValidateData(BRACKENVOLT_DATA_DIR)), "");
}

TEST_F(TrackPatternCheckTest, AGeneratorWithBrokenPatternFilesRefusesToWake) {
    engine::Resources::SetRoot(std::string(BRACKENVOLT_TEST_DATA_DIR) + "/data/track_broken");
    try {
        world().scenes().LoadScene("Road");
        // Reached only if the load did not throw. The message must name the pattern and its cell,
        // so the data can be corrected from the error alone.
        FAIL() << "the broken road was loaded";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("pattern 12 (Corridor without a level): row 15, lane Middle"), std::string::npos) << e.what();
    }
}

}  // namespace
