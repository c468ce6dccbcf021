#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextCount.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::CountOf;

// Three symbols already collected, the fourth driven into: it is taken on the road and the
// first step of the ladder is paid once, at the race's end.
TEST(DailySymbolRunTest, TheFourthSymbolTakenInItsLanePaysTheDailyRewardAtTheRacesEnd) {
    const testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path script = fs::path(BRACKENVOLT_TEST_DATA_DIR) / "scripts" / "daily_symbol.script";
    const ChildProcess::Result r = ChildProcess::Run(
        {BRACKENVOLT_BINARY, "--headless", "--seed", "7", "--set", "Tutorial=False",
         // A deadline far ahead is re-derived from now: the mission keeps its symbols.
         "--set", "DailyMissionTime= 700000000000000000", "--set", "DailyMissionSymbol1=3", "--set",
         "DailyMissionSymbol2=5", "--set", "DailyMissionSymbol3=7", "--set", "DailyMissionSymbol4=2", "--set",
         "DailyMissionSymbolDone1=True", "--set", "DailyMissionSymbolDone2=True", "--set",
         "DailyMissionSymbolDone3=True", "--set", "Dev.ItemPattern=21", "--race", "--input-script", script.string(),
         "--seconds", "80", "--verbose", "--data-dir", data.string()},
        dir.path() / "output.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string& log = r.output;
    EXPECT_EQ(CountOf(log, "Analytics event: \"Dead_1\""), 1) << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"DailyMissionComplete\" \"Reward\" \"x250_Coin\""), 1) << log;
    EXPECT_LT(log.find("Analytics event: \"Dead_1\""), log.find("\"DailyMissionComplete\"")) << log;

    const engine::PrefsStore saved(data / engine::PrefsStore::kFileName);
    EXPECT_EQ(saved.GetString("DailyMissionSymbolDone4"), "True");
    EXPECT_EQ(saved.GetString("DailyMissionRewardDone"), "True");
    EXPECT_EQ(CountOf(log, "Analytics event: \"CoinsBalanceChange\" \"Daily_Reward+250\""), 1) << log;
    EXPECT_GE(saved.GetInt("Coin"), 250);
}

}  // namespace
