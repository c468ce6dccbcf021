/*
 * Item and building pattern files are put together as text in memory, parsed, and checked both
 * ways: a good file must fill the set's patterns and side tables, and a broken one must raise a
 * DataError that names the place. ItemFile gives one complete valid file, and the broken cases
 * replace its pattern 3, or cut or swap a piece of its text. The grid helpers fix how many lines a
 * pattern takes, and the line numbers expected in errors depend on that.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "game/core/track/BuildingPatternSet.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/PatternText.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/RoadSide.h"

namespace {

// Rows 0 to 30 of empty cells, with `rows` (each "<row> <5 cells>") in their place.
std::string Grid(const std::map<int, std::string>& rows = {}) {
    std::string out;
    for (int r = 0; r < 31; ++r) {
        const auto it = rows.find(r);
        // A replacement stands for the whole line, row number included, so a case can put a wrong
        // number in a place: {5, "6 . . . . ."} writes 6 where 5 belongs.
        out += it != rows.end() ? it->second : std::to_string(r) + " . . . . .";
        out += "\n";
    }
    return out;
}

// A valid file of twelve item patterns with every table; `pattern3` replaces pattern 3.
std::string ItemFile(const std::string& pattern3 = "[pattern 3] level 1  Lifted coin\n" +
                                                   Grid({{4, "4 . c@2.5 . . O  # a comment"}})) {
    std::string text =
        "[templates]\nc prefabs/Coin.json\nO prefabs/Cone.json\n"
        "[difficulty windows]\n0 30 45\n1 60 80\n"
        "[boss patterns]\n0 12 60\n0 13 40\n"
        "[tutorial]\n0 12 repeat 0\n1 13\n"
        "[multi-step]\n4 5\n";
    for (int p = 0; p < 12; ++p)
        text += p == 3 ? pattern3 : "[pattern " + std::to_string(p) + "] level 0\n" + Grid({{0, "0 c . . . ."}});
    // These two come last because a pattern with a level may not follow one without. The boss and
    // tutorial tables above point to them.
    text += "[pattern 12] level -\n" + Grid() + "[pattern 13] level -  Boss run\n" + Grid();
    return text;
}

ItemPatternSet ReadItems(const std::string& text) {
    return ItemPatternSet::Parse(PatternText::Parse("patterns/Test.items.txt", text));
}

TEST(PatternFileTest, AnItemFileFillsThePatternsAndTheirTables) {
    const ItemPatternSet set = ReadItems(ItemFile());
    ASSERT_EQ(set.patternItem.size(), 14u);
    EXPECT_EQ(set.templates.prefabs, (std::vector<std::string>{"prefabs/Coin.json", "prefabs/Cone.json"}));
    EXPECT_EQ(set.itemPatternDifficulty.size(), 12u) << "the last two have no level";
    EXPECT_EQ(set.itemPatternDifficulty[3], 1);
    EXPECT_EQ(set.titles[3], "Lifted coin");
    EXPECT_EQ((*set.patternItem[3].GetPatternItemTypesOn(RoadLane::SubLeft()))[4], glm::vec2(1.0f, 2.5f));
    EXPECT_EQ((*set.patternItem[3].GetPatternItemTypesOn(RoadLane::Right()))[4], glm::vec2(2.0f, 0.0f));
    // A window line is split over two lists: "0 30 45" puts 30 in the minimums and 45 in the
    // maximums, both at index 0.
    EXPECT_EQ(set.difficultyTimeMin, (std::vector<int>{30, 60}));
    EXPECT_EQ(set.difficultyTimeMax, (std::vector<int>{45, 80}));
    ASSERT_EQ(set.bossPatterns.size(), 2u);
    EXPECT_EQ(set.bossPatterns[1].pattern, 13);
    EXPECT_EQ(set.bossPatterns[1].probability, 40.0f);
    ASSERT_EQ(set.tutorialPattern.size(), 2u);
    ASSERT_EQ(set.tutorialRepeatPattern.size(), 1u);
    // The 0 is the tutorial position that repeats, not the pattern played there, which is 12.
    EXPECT_EQ(set.tutorialRepeatPattern[0].patternInd, 0);
    EXPECT_EQ(set.tutorialRepeatPattern[0].stepInd, 0);
    EXPECT_EQ(set.multiplePatterns[0].patterns, (std::vector<int>{4, 5}));
}

struct BrokenItems {
    const char* what;
    std::string text;
    const char* message;  // a part of the error's text
};

class BrokenItemFileTest : public testing::TestWithParam<BrokenItems> {};

// Reaching FAIL means the parser took the file. The message is matched as a substring, so a case
// may leave out the line number, while the check on the prefix still requires the error to give
// one.
TEST_P(BrokenItemFileTest, IsRefusedNamingFileLineAndCell) {
    try {
        ReadItems(GetParam().text);
        FAIL() << GetParam().what << " was accepted";
    } catch (const engine::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("patterns/Test.items.txt: line "), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << GetParam().what << ": " << what;
    }
}

// Changes the first match only, so `from` must be long enough not to hit an earlier table. It must
// also occur: replace throws std::out_of_range when find returns npos.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenItemFileTest,
    testing::Values(
        BrokenItems{"an unknown symbol",
                    ItemFile("[pattern 3] level 0\n" + Grid({{7, "7 . . . zz ."}})),
                    "line 119: pattern 3, row 7, lane SubRight: unknown item symbol 'zz'"},
        BrokenItems{"a bad height", ItemFile("[pattern 3] level 0\n" + Grid({{2, "2 c@x . . . ."}})),
                    "pattern 3, row 2, lane Left: expected a number, got 'x'"},
        BrokenItems{"a short row", ItemFile("[pattern 3] level 0\n" + Grid({{9, "9 . . ."}})),
                    "pattern 3, row 9: expected the row number and 5 cells"},
        BrokenItems{"rows out of order", ItemFile("[pattern 3] level 0\n" + Grid({{5, "6 . . . . ."}})),
                    "pattern 3, row 5: rows are numbered 0 to 30 in order"},
        BrokenItems{"30 rows", ItemFile("[pattern 3] level 0\n" + Grid().substr(0, Grid().rfind("30 "))),
                    "pattern 3: expected 31 rows, got 30"},
        BrokenItems{"a pattern out of order", ItemFile("[pattern 4] level 0\n" + Grid()),
                    "pattern 3: patterns are numbered 0, 1, ... in order"},
        BrokenItems{"a level beyond the windows", ItemFile("[pattern 3] level 3\n" + Grid()),
                    "pattern 3: level 3 is not one of the levels 0 to 2"},
        BrokenItems{"a level after a pattern without one",
                    Replace(ItemFile(), "[pattern 13] level -", "[pattern 13] level 0"),
                    "pattern 13: a pattern without a level comes before this one"},
        BrokenItems{"fewer than twelve patterns", ItemFile().substr(0, ItemFile().find("[pattern 11]")),
                    "at least 12 patterns are needed, got 11"},
        BrokenItems{"a boss pattern that does not exist", Replace(ItemFile(), "0 13 40", "0 14 40"),
                    "boss patterns: pattern 14 does not exist (there are 14)"},
        BrokenItems{"no boss patterns", Replace(ItemFile(), "[boss patterns]\n0 12 60\n0 13 40\n", ""),
                    "the file has no [boss patterns] table"},
        BrokenItems{"a tutorial repeat at the last position", Replace(ItemFile(), "1 13\n", "1 13 repeat 2\n"),
                    "tutorial: the last position cannot repeat"},
        BrokenItems{"a multi-step pattern that does not exist", Replace(ItemFile(), "4 5\n", "4 50\n"),
                    "multi-step: pattern 50 does not exist"},
        BrokenItems{"a window step out of order", Replace(ItemFile(), "1 60 80", "2 60 80"),
                    "difficulty windows: steps are numbered 0, 1, ... in order"},
        BrokenItems{"a symbol given twice", Replace(ItemFile(), "O prefabs/Cone.json", "c prefabs/Cone.json"),
                    "templates: the symbol 'c' is given twice"},
        BrokenItems{"an unknown section", Replace(ItemFile(), "[multi-step]", "[multistep]"),
                    "[multistep]: unknown section"}));

// Eight slots, 0 to 7, each a number and two cells, the left side before the right. As in Grid, a
// replacement stands for the whole line.
std::string Slots(const std::map<int, std::string>& slots = {}) {
    std::string out;
    for (int s = 0; s < 8; ++s) {
        const auto it = slots.find(s);
        // The parentheses make the newline follow either choice; without them only the default
        // line would end in one.
        out += (it != slots.end() ? it->second : std::to_string(s) + " . .") + "\n";
    }
    return out;
}

BuildingPatternSet ReadBuildings(const std::string& text) {
    return BuildingPatternSet::Parse(PatternText::Parse("patterns/Test.buildings.txt", text));
}

TEST(PatternFileTest, ABuildingFileFillsItsPatternsThemesAndTunnelThemes) {
    const BuildingPatternSet set = ReadBuildings(
        "[templates]\nH prefabs/House.json\nX prefabs/Cross.json\n[tunnel themes]\n2\n"
        "[pattern 0] theme 1  Street\n" + Slots({{0, "0 H ."}, {3, "3 . X"}}) +
        "[pattern 1] theme 2\n" + Slots() + "[pattern 2] theme -\n" + Slots());
    ASSERT_EQ(set.patternBuilding.size(), 3u);
    // The third pattern has no theme and adds no entry, so this list is shorter than the list of
    // patterns.
    EXPECT_EQ(set.buildingPatternTheme, (std::vector<int>{1, 2}));
    // This is not the number of different themes given to patterns: 1 and 2 give 3.
    EXPECT_EQ(set.NumThemes(), 3);
    EXPECT_EQ(set.tunnelTheme, (std::vector<int>{2}));
    // Building symbols are numbered from 1 as well, so H is 1 and X is 2.
    EXPECT_EQ(set.patternBuilding[0].StateBuildingOn(RoadSide::Left())[0], 1);
    EXPECT_EQ(set.patternBuilding[0].StateBuildingOn(RoadSide::Right())[3], 2);
    EXPECT_EQ(set.titles[0], "Street");
}

TEST(PatternFileTest, ABuildingFileWithAnUnknownSymbolNamesPatternSlotAndSide) {
    try {
        ReadBuildings("[templates]\nH prefabs/House.json\n[pattern 0] theme 0\n" + Slots({{6, "6 . Q"}}));
        FAIL();
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "patterns/Test.buildings.txt: line 10: pattern 0, slot 6, right side: unknown building symbol 'Q'"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
