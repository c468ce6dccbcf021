/*
 * Checks how command-line arguments turn into an AppOptions value or an exit code. Parse builds an
 * argv from plain strings and returns the variant: the parameterised refusals expect a non-zero
 * int and a message on standard error, help expects the int 0, and the other tests expect the
 * options. Parsing happens in the test's own process, so what it prints is captured around the
 * call.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "tests/support/TempDir.h"

namespace {

using app::AppOptions;

std::variant<AppOptions, int> Parse(std::vector<std::string> args) {
    // Slot 0 holds the program's name, as in a real argv, so the flags start at 1.
    args.insert(args.begin(), "brackenvolt");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so the insert has to come first and args must
    // not change afterwards.
    for (std::string& a : args) argv.push_back(a.data());
    return AppOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

struct Refusal {
    std::vector<std::string> args;
    // A part of the expected text, not the whole of it; the test searches for it.
    std::string message;
};

// GoogleTest calls this by name to show a failing parameter. The quotes keep an empty argument
// visible.
void PrintTo(const Refusal& r, std::ostream* os) {
    for (const std::string& a : r.args) *os << "'" << a << "' ";
}

class AppOptionsRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(AppOptionsRefusalTest, StopsWithAClearMessageAndAFailureCode) {
    testing::internal::CaptureStderr();
    const auto parsed = Parse(GetParam().args);
    // The capture ends before the assertions, which show the text when they fail.
    const std::string err = testing::internal::GetCapturedStderr();
    // Stops here on a wrongly accepted flag, since std::get would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << "accepted";
    EXPECT_NE(std::get<int>(parsed), 0);
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    // No bound spelt as a 309-digit number.
    EXPECT_EQ(err.find("1797693134862315"), std::string::npos) << err;
}

// The values fail in different ways. NaN and inf are readable as doubles, so the range has to
// exclude them; 1e400 overflows a double, 2s has trailing text, and the long --frames value does
// not fit 64 bits. 4294967296 is one above the highest seed. Where a flag has several cases, the
// first spells the message out further and the others pin the part with their value. The /tmp case
// needs that directory to exist.
INSTANTIATE_TEST_SUITE_P(
    BadFlags, AppOptionsRefusalTest,
    ::testing::Values(
        Refusal{{"--data-root", ""}, "--data-root: the directory name is empty"},
        Refusal{{"--data-root", "/no/such/place"}, "'/no/such/place' is not a directory"},
        Refusal{{"--seconds", "NaN"}, "--seconds: 'NaN' is not a number of seconds above 0 and at most 10000000"},
        Refusal{{"--seconds", "inf"}, "'inf' is not a number of seconds"},
        Refusal{{"--seconds", "0"}, "'0' is not a number of seconds"},
        Refusal{{"--seconds", "-1"}, "'-1' is not a number of seconds"},
        Refusal{{"--seconds", "1e400"}, "'1e400' is not a number of seconds"},
        Refusal{{"--seconds", "2s"}, "'2s' is not a number of seconds"},
        Refusal{{"--frames", "99999999999999999999"},
                "--frames: '99999999999999999999' is not a whole number from 1 to 1000000000"},
        Refusal{{"--frames", "0"}, "'0' is not a whole number from 1"},
        Refusal{{"--frames", "1.5"}, "'1.5' is not a whole number"},
        Refusal{{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 4294967295"},
        Refusal{{"--seed", "4294967296"}, "'4294967296' is not a whole number from 0 to 4294967295"},
        Refusal{{"--data-dir", ""}, "--data-dir: the name is empty"},
        Refusal{{"--input-script", ""}, "--input-script: the name is empty"},
        Refusal{{"--set", "Tutorial"}, "--set: 'Tutorial' is not KEY=VALUE"},
        Refusal{{"--set", "=False"}, "'=False' is not KEY=VALUE"},
        Refusal{{"--screenshot", ""}, "--screenshot: the name is empty"},
        Refusal{{"--headless", "--screenshot", "shot.png"}, "--screenshot: it needs the window"},
        Refusal{{"--screenshot", "/no/such/place/shot.png"}, "the directory '/no/such/place' does not exist"},
        Refusal{{"--screenshot", "/tmp"}, "'/tmp' is a directory"},
        Refusal{{"--store-outcome", "maybe"}, "--store-outcome"},
        Refusal{{"--screen", "720"}, "--screen: '720' is not WIDTHxHEIGHT in pixels, each from 1 to 8192"},
        Refusal{{"--screen", "0x1280"}, "'0x1280' is not WIDTHxHEIGHT"},
        Refusal{{"--screen", "720x99999"}, "'720x99999' is not WIDTHxHEIGHT"},
        Refusal{{"--screen", "720x1280x3"}, "'720x1280x3' is not WIDTHxHEIGHT"}));

TEST(AppOptionsTest, ReadsEveryValueAsGiven) {
    testing_support::TempDir dir;
    // The file need not exist but its directory must, since a missing one is refused.
    const std::string shot = (dir.path() / "shot.png").string();
    // The frame count and the seed are the highest accepted values. --headless is left out because
    // it is refused together with --screenshot.
    const auto parsed = Parse({"--frames", "1000000000", "--seconds", "1.5", "--seed", "4294967295", "--data-dir",
                               dir.path().string(), "--data-root", dir.path().string(), "--screenshot", shot,
                               "--input-script", "drive.txt", "--set", "Tutorial=False", "--set", "Name=a=b",
                               "--set", "Empty=", "--race", "--screen", "720x1280"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_EQ(o.frames, 1000000000L);
    // 1.5 is exact in binary, so plain equality holds.
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, dir.path().string());
    EXPECT_EQ(o.dataRoot, dir.path().string());
    EXPECT_EQ(o.screenshot, shot);
    EXPECT_EQ(o.inputScript, "drive.txt");
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].key, "Tutorial");
    EXPECT_EQ(o.settings[0].value, "False");
    EXPECT_EQ(o.settings[1].key, "Name");
    // The split is at the first '=', so later ones belong to the value. An empty value is
    // accepted, where an empty key is refused.
    EXPECT_EQ(o.settings[1].value, "a=b");
    EXPECT_EQ(o.settings[2].value, "");
    EXPECT_TRUE(o.race);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
}

TEST(AppOptionsTest, WithoutFlagsTheGameStartsInTheLoadingSceneOverTheShippedData) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_EQ(o.scene, "Loading");
    EXPECT_EQ(o.dataRoot, BRACKENVOLT_DATA_DIR);
    EXPECT_EQ(o.screenWidth, 540);
    EXPECT_EQ(o.screenHeight, 960);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_FALSE(o.frames || o.seconds || o.race);
}

TEST(AppOptionsTest, HelpListsTheDevelopmentAidsAndExitsZero) {
    testing::internal::CaptureStdout();
    const auto parsed = Parse({"--help"});
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), 0);
    // Looks for the names only, so the help text around them can be reworded.
    for (const char* flag : {"--input-script", "--set", "--race", "Dev.ItemPattern", "Dev.BuildingPattern",
                             "Dev.RaceTime"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

}  // namespace
