/*
 * Runs DataValidator over whole fixture sets and compares the lines it returns, one per problem,
 * with the expected text. The other cases check what validation leaves behind: no woken or leaked
 * components, unchanged settings and data root, and no extra world. The check registry is shared
 * by the process, so tests that add to it also remove their entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using engine::DataValidator;

namespace {

class DataValidatorTest : public data_test::DataFixture {
protected:
    // Matches text anywhere in a line, so a file also counts as mentioned when it only appears in
    // a "reached from" trail.
    static bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DataValidatorTest, GoodDataGivesNoLinesAndWakesNothing) {
    // Both counters are static and cover all KindsProbe instances, so equal values before and
    // after mean that none was woken and each one made was freed.
    const int awakeBefore = data_test::KindsProbe::awakeTotal;
    const int probes = data_test::KindsProbe::alive;
    EXPECT_EQ(DataValidator::ValidateAll(FixtureRoot("good")), std::vector<std::string>{});
    EXPECT_EQ(data_test::KindsProbe::awakeTotal, awakeBefore);
    EXPECT_EQ(data_test::KindsProbe::alive, probes);
}

TEST_F(DataValidatorTest, OneBrokenFileAmongGoodOnesIsTheOneLine) {
    const auto lines = DataValidator::ValidateAll(FixtureRoot("broken"));
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "scenes/Broken.json: Rig: field 'KindsProbe.sped': unknown field of KindsProbe");
}

TEST_F(DataValidatorTest, KeepsGoingWithALinePerBadFile) {
    // Points Resources at the same set, because ListFiles below lists whatever root is in use.
    UseData("errors");
    const auto lines = DataValidator::ValidateAll(FixtureRoot("errors"));
    for (const std::string& file : engine::Resources::ListFiles("scenes", ".json")) {
        if (file == "scenes/PrefabCycle.json" || file == "scenes/BadFieldInPrefab.json") continue;  // named by the prefab
        EXPECT_TRUE(Mentions(lines, file)) << file;
    }
    for (const char* prefab : {"prefabs/CycleA.json", "prefabs/CycleB.json", "prefabs/BadField.json"})
        EXPECT_TRUE(Mentions(lines, std::string(prefab) + ":")) << prefab;
    // One line per scene plus one per prefab listed above. The two skipped scenes still count, as
    // their lines start with the faulty prefab's name.
    EXPECT_EQ(lines.size(), engine::Resources::ListFiles("scenes", ".json").size() + 3);
}

TEST_F(DataValidatorTest, NamesTheFileThatIsWrongWithThePathThatReachedItAndReadsEveryKindOfFile) {
    const std::vector<std::string> lines = DataValidator::ValidateAll(FixtureRoot("validation"));
    // The same fault is expected three times: through the scene, for the prefab itself, and
    // through Inner.json. The trail in brackets starts at the nearest file that includes the
    // prefab and goes outwards.
    const std::string broken = "prefabs/Broken.json: Broken: field 'KindsProbe.sped': unknown field of KindsProbe";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         broken + " (reached from prefabs/Inner.json: Inner/children[0] <- scenes/Includes.json: Holder/children[0])",
                         broken,
                         broken + " (reached from prefabs/Inner.json: Inner/children[0])",
                         "prefabs/Uncopyable.json: a Seal cannot be copied",
                         "sounds/long.json: clip 'drone': field 'segments': lasts 70 s in all; a clip may last at most 60 s",
                     }));
}

TEST_F(DataValidatorTest, RegisteredChecksAddTheirLinesAndAFailingOneIsReported) {
    DataValidator::RegisterCheck("sounds", [](const std::filesystem::path& root) {
        return std::vector<std::string>{"sounds/x.json: bad recipe under " + root.filename().string()};
    });
    DataValidator::RegisterCheck("patterns", [](const std::filesystem::path&) -> std::vector<std::string> {
        // The exception does not end the run; it becomes a line made of the check's name and the
        // message, "patterns: cannot read patterns".
        throw std::runtime_error("cannot read patterns");
    });
    const auto lines = DataValidator::ValidateAll(FixtureRoot("good"));
    // Left registered, these checks would add lines to later validations and break tests that
    // expect an exact list.
    DataValidator::UnregisterCheck("sounds");
    DataValidator::UnregisterCheck("patterns");
    // Other modules register checks of their own; only these two lines are this test's.
    std::vector<std::string> ours;
    for (const std::string& line : lines)
        if (line.starts_with("sounds/x.json") || line.starts_with("patterns:")) ours.push_back(line);
    EXPECT_EQ(ours, (std::vector<std::string>{"sounds/x.json: bad recipe under good", "patterns: cannot read patterns"}));
    // The second registration throws because the name is taken. The first one stays in place, so
    // it has to be removed below.
    EXPECT_THROW(DataValidator::RegisterCheck("twice", {}); DataValidator::RegisterCheck("twice", {}), std::logic_error);
    DataValidator::UnregisterCheck("twice");
}

TEST_F(DataValidatorTest, PutsTheSettingsAndDataRootInUseBack) {
    engine::TagsAndLayers::ResetToDefaults();
    // Set by hand after the reset, so finding the pair still ignored later shows that the earlier
    // settings were put back, not merely reset to defaults.
    engine::TagsAndLayers::IgnoreLayerCollision(3, 7);
    const auto root = engine::Resources::root();
    // The fixture set loads its own settings and root while it is being checked; none of that may
    // remain afterwards.
    DataValidator::ValidateAll(FixtureRoot("broken"));
    EXPECT_FALSE(engine::TagsAndLayers::IsTag("Coin"));
    EXPECT_EQ(engine::TagsAndLayers::NameToLayer("Player"), -1);
    EXPECT_TRUE(engine::TagsAndLayers::GetIgnoreLayerCollision(3, 7));
    EXPECT_EQ(engine::Resources::root(), root);
}

TEST_F(DataValidatorTest, AMissingDataDirectoryIsOneLine) {
    const auto lines = DataValidator::ValidateAll(FixtureRoot("no_such_set"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no such data directory"), std::string::npos);
}

// The command line validates before any world exists.
TEST(DataValidatorWithoutWorld, BringsItsOwnWorldAndLeavesNoneBehind) {
    // Uses plain TEST, since the fixture would create a world. A world left over from elsewhere
    // would make the check meaningless, hence ASSERT.
    ASSERT_EQ(engine::World::Current(), nullptr);
    EXPECT_EQ(DataValidator::ValidateAll(data_test::DataFixture::FixtureRoot("broken")).size(), 1u);
    EXPECT_EQ(engine::World::Current(), nullptr);
}

}  // namespace
