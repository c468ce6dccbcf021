/*
 * Loads sound recipes into a clip library and checks the clips that come out, or the error that
 * names the faulty place. Good recipes come from the data directory and faulty ones are parsed
 * from text inside the tests. The rule behind the failure tests is that a file loads whole or not
 * at all, so they look at the library's size after the error as well as at the error itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"

namespace {

class AudioClipLibraryTest : public ::testing::Test {
protected:
    // Resource names such as "sounds/test_clips.json" are resolved against this root, so it is set
    // before a test loads one.
    void SetUp() override { engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR); }
    // The test framework builds a new fixture for each test, so the library starts empty each
    // time.
    engine::AudioClipLibrary library;
};

TEST_F(AudioClipLibraryTest, LoadsTheTestClipsAtTheirLengths) {
    library.LoadResource("sounds/test_clips.json");

    ASSERT_EQ(library.size(), 3u);
    EXPECT_NEAR(library.Find("beep")->length(), 0.25f, 1e-4f);
    EXPECT_NEAR(library.Find("whoosh")->length(), 0.5f, 1e-4f);
    EXPECT_NEAR(library.Find("jingle")->length(), 0.5f, 1e-4f);  // five notes of 0.1 s, the rest included
    EXPECT_EQ(library.Find("jingle")->frequency(), 22050);
    EXPECT_EQ(library.Find("nothing"), nullptr);
}

TEST_F(AudioClipLibraryTest, EveryShippedSoundFileLoads) {
    const std::vector<std::string> files = engine::Resources::ListFiles("sounds", ".json");
    // Without this an empty folder would pass, because the loop below would check nothing.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        // A new library for each file keeps a clip name used in two files from counting as a
        // duplicate.
        engine::AudioClipLibrary fresh;
        EXPECT_NO_THROW(fresh.LoadResource(file)) << file;
    }
}

TEST_F(AudioClipLibraryTest, ASecondClipOfTheSameNameIsRefusedAndTheFileLeftOut) {
    library.Load(nlohmann::json::parse(R"({"clips": {"beep": {"notes": ["A4"], "noteLength": 0.1}}})"), "a.json");
    // JSON objects are walked in key order, so a_new comes before the refused beep. That makes the
    // last check meaningful: a clip accepted earlier in the same file must not remain once a later
    // one fails.
    const auto again = nlohmann::json::parse(
        R"({"clips": {"a_new": {"notes": ["A4"], "noteLength": 0.1}, "beep": {"notes": ["B4"], "noteLength": 0.1}}})");
    EXPECT_THROW(library.Load(again, "b.json"), engine::DataError);
    EXPECT_EQ(library.size(), 1u);
    EXPECT_EQ(library.Find("a_new"), nullptr);
}

struct BadRecipe {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* json;
    // Empty when the error concerns the file as a whole.
    const char* where;  // the object path the error names
    // Empty when the mistake lies in the clip as a whole, such as having both segments and notes.
    const char* field;
};

class BadRecipeTest : public AudioClipLibraryTest, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(BadRecipeTest, NamesFileClipAndField) {
    const BadRecipe& c = GetParam();
    try {
        library.Load(nlohmann::json::parse(c.json), "sounds/bad.json");
        // Returns from the test at once, so the size check at the end is reached through the catch
        // block.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "sounds/bad.json");
        EXPECT_EQ(e.objectPath, c.where);
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(std::string(e.what()).find("sounds/bad.json"), std::string::npos) << e.what();
    }
    EXPECT_EQ(library.size(), 0u);
}

// Segments are counted from 1 in the errors. The limits behind some rows: 20000 Hz lies above half
// the sample rate of 22050, which is 11025; an attack of 0.08 and a release of 0.05 need 0.13 s in
// a segment of 0.1 s; 40 + 30 s is 70 s, over a minute; and three notes of 20.5 s make 61.5 s,
// with the rest "-" counted as a note.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NoClipsTable", R"({"sounds": {}})", "", "clips"},
        BadRecipe{"NeitherSegmentsNorNotes", R"({"clips": {"x": {"wave": "sine"}}})", "clip 'x'", ""},
        BadRecipe{"BothSegmentsAndNotes", R"({"clips": {"x": {"segments": [], "notes": []}}})", "clip 'x'", ""},
        BadRecipe{"EmptySegments", R"({"clips": {"x": {"segments": []}}})", "clip 'x'", "segments"},
        BadRecipe{"UnknownWave", R"({"clips": {"x": {"segments": [{"wave": "pulse", "freq": 1, "duration": 1}]}}})",
                  "clip 'x' segment 1", "wave"},
        BadRecipe{"MissingFreq", R"({"clips": {"x": {"segments": [{"duration": 1}]}}})", "clip 'x' segment 1", "freq"},
        BadRecipe{"MissingDuration", R"({"clips": {"x": {"segments": [{"freq": 1, "duration": 1}, {"freq": 2}]}}})",
                  "clip 'x' segment 2", "duration"},
        BadRecipe{"FreqAboveNyquist", R"({"clips": {"x": {"segments": [{"freq": 20000, "duration": 1}]}}})",
                  "clip 'x' segment 1", "freq"},
        BadRecipe{"ZeroSweepEnd", R"({"clips": {"x": {"segments": [{"freq": 100, "freqEnd": 0, "duration": 1}]}}})",
                  "clip 'x' segment 1", "freqEnd"},
        BadRecipe{"LoudVolume", R"({"clips": {"x": {"segments": [{"freq": 1, "duration": 1, "volume": 1.5}]}}})",
                  "clip 'x' segment 1", "volume"},
        BadRecipe{"TextDuration", R"({"clips": {"x": {"segments": [{"freq": 1, "duration": "long"}]}}})",
                  "clip 'x' segment 1", "duration"},
        BadRecipe{"EnvelopeLongerThanSegment",
                  R"({"clips": {"x": {"segments": [{"freq": 1, "duration": 0.1, "attack": 0.08, "release": 0.05}]}}})",
                  "clip 'x' segment 1", "release"},
        BadRecipe{"MisspelledField", R"({"clips": {"x": {"segments": [{"freq": 1, "duraton": 1}]}}})", "clip 'x' segment 1",
                  "duraton"},
        BadRecipe{"UnknownNote", R"({"clips": {"x": {"notes": ["C4", "H4"], "noteLength": 0.1}}})", "clip 'x'", "notes"},
        BadRecipe{"NoteLengthMissing", R"({"clips": {"x": {"notes": ["C4"]}}})", "clip 'x'", "noteLength"},
        BadRecipe{"SegmentsPastAMinute",
                  R"({"clips": {"x": {"segments": [{"freq": 1, "duration": 40}, {"freq": 2, "duration": 30}]}}})",
                  "clip 'x'", "segments"},
        BadRecipe{"TunePastAMinute", R"({"clips": {"x": {"notes": ["C4", "-", "C4"], "noteLength": 20.5}}})", "clip 'x'",
                  "notes"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });

TEST_F(AudioClipLibraryTest, AFileHoldingMoreThanTenMinutesOfSoundIsRefusedAtTheClipThatPassesThem) {
    nlohmann::json clips;
    for (int i = 0; i < 11; ++i)
        clips["c" + std::to_string(10 + i)] = {{"segments", {{{"freq", 100}, {"duration", 55}}}}};
    try {
        library.Load({{"clips", clips}}, "sounds/long.json");
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.objectPath, "clip 'c20'");
        EXPECT_NE(std::string(e.what()).find("a file may hold at most 600 s of sound"), std::string::npos) << e.what();
    }
    // The ten clips that fitted are dropped together with the one that did not.
    EXPECT_EQ(library.size(), 0u);
}

}  // namespace
