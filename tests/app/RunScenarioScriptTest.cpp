#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextCount.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::CountOf;

// The sum of the numbers the pattern's one group catches over the whole text.
int Sum(const std::string& text, const std::regex& pattern) {
    int sum = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) sum += std::stoi((*it)[1]);
    return sum;
}

// The shipped game played by the repository's touch script from the home panel, not by --race:
// what the log says happened and what the next start finds saved.
TEST(RunScenarioScriptTest, TheScriptedRunPaysOneSaveMeLetsTheSecondOfferRunOutAndSavesTheRun) {
    const testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path script = fs::path(BRACKENVOLT_TEST_DATA_DIR) / "scripts" / "run_scenario.script";
    const ChildProcess::Result r = ChildProcess::Run(
        {BRACKENVOLT_BINARY, "--headless", "--set", "Tutorial=False", "--set", "UsedSaveMe=True", "--set", "Bill=5",
         "--seed", "7", "--input-script", script.string(), "--seconds", "90", "--verbose", "--data-dir",
         data.string()},
        dir.path() / "output.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string& log = r.output;
    EXPECT_EQ(log.find("the run ended before the script did"), std::string::npos) << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"Game\" \"Level1\" \"Start\""), 1) << log;
    EXPECT_EQ(CountOf(log, "Analytics screen: \"Pause\""), 1) << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"Dead_"), 2) << "two crashes\n" << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"SaveMe_1\" \"Level1\" \"Bucks_1_0_NR_0\""), 1) << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"BucksBalanceChange\" \"SaveMe-1\" \"4\""), 1) << log;
    EXPECT_EQ(CountOf(log, "Analytics event: \"SaveMe_2\""), 0) << "the second offer was paid\n" << log;
    // Home at the start and again after the score panel's back button.
    EXPECT_EQ(CountOf(log, "Analytics screen: \"Main Menu\""), 2) << log;

    std::smatch score;
    ASSERT_TRUE(std::regex_search(log, score, std::regex("reportScore (\\d+) to"))) << log;
    const int best = std::stoi(score[1]);
    const int runCoins = Sum(log, std::regex("\"CoinsBalanceChange\" \"Gameplay\\+(\\d+)\""));
    const int runBills = Sum(log, std::regex("\"BucksBalanceChange\" \"Gameplay\\+(\\d+)\""));
    const engine::PrefsStore saved(data / engine::PrefsStore::kFileName);
    EXPECT_GT(best, 0);
    EXPECT_EQ(saved.GetInt("Coin"), runCoins);
    EXPECT_EQ(saved.GetInt("Bill"), 4 + runBills);
    EXPECT_EQ(saved.GetInt("Highscore"), best);
    EXPECT_EQ(saved.GetInt("Records"), 1) << "the new-record screen did not count the first run";
    EXPECT_EQ(saved.GetInt("Races"), 1);
    // The first group's SAVE_ME mission is the third term of data/i18n/Terms.csv.
    EXPECT_EQ(saved.GetInt("Mission2"), 1);
    EXPECT_EQ(saved.GetInt("TOTAL_DISTANCE"), best);
}

}  // namespace
