#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/services/ServicesDatabase.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

fs::path Script(const char* name) { return fs::path(BRACKENVOLT_TEST_DATA_DIR) / "scripts" / name; }

std::string Read(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// Whole headless runs of the built program driven by the input scripts in tests/fixtures/scripts,
// each in a fresh data directory, judged by what the run saved.
class ScriptedRunTest : public ::testing::Test {
protected:
    ChildProcess::Result Run(std::vector<std::string> args) {
        fs::remove_all(Data());
        args.insert(args.begin(), {BRACKENVOLT_BINARY, "--headless", "--set", "Tutorial=False", "--data-dir",
                                   Data().string()});
        const ChildProcess::Result r = ChildProcess::Run(args, dir.path() / "output.txt");
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r;
    }
    fs::path Data() const { return dir.path() / "data"; }
    engine::PrefsStore Saved() const { return engine::PrefsStore(Data() / engine::PrefsStore::kFileName); }
    // The race script with one more minimise at `frame`, and the distance that pause saved.
    int DistanceSavedByAMinimiseAt(int frame) {
        const fs::path script = dir.path() / "race.script";
        std::ofstream(script) << Read(Script("race_minimise.script")) << frame << " minimise\n";
        Run({"--race", "--input-script", script.string(), "--frames", std::to_string(frame + 2)});
        return Saved().GetInt("TOTAL_DISTANCE", -1);
    }

    testing_support::TempDir dir;
};

TEST_F(ScriptedRunTest, ASwipeInTheGarageSettlesOnTheNextVehicleWhichIsBoughtSelectedAndGetsANitroLevel) {
    Run({"--set", "Coin=5000", "--panel", "PlayerCars", "--input-script", Script("garage_buy.script").string(),
         "--seconds", "9"});
    const engine::PrefsStore saved = Saved();
    // The second vehicle costs 2000 coins and its first nitro level 500.
    EXPECT_EQ(saved.GetInt("Coin"), 2500);
    EXPECT_EQ(saved.GetString("Player_1"), "True");
    EXPECT_EQ(saved.GetInt("SelectPlayer"), 1);
    EXPECT_EQ(saved.GetInt("Nitro_1"), 1);
    EXPECT_EQ(saved.GetInt("Nitro_0"), 0);
}

TEST_F(ScriptedRunTest, AMinimiseInALiveRaceHoldsItsDistanceThroughTheCountDownThenItRunsOn) {
    const fs::path script = dir.path() / "first.script";
    std::ofstream(script) << "300 minimise\n";
    Run({"--race", "--input-script", script.string(), "--frames", "302"});
    const int atPause = Saved().GetInt("TOTAL_DISTANCE", -1);
    ASSERT_GT(atPause, 0);
    // Without the pause the race would have gone on over the frames it stood still.
    std::ofstream(script) << "420 minimise\n";
    Run({"--race", "--input-script", script.string(), "--frames", "422"});
    EXPECT_GT(Saved().GetInt("TOTAL_DISTANCE", -1), atPause);

    EXPECT_EQ(DistanceSavedByAMinimiseAt(421), atPause);  // still while minimised
    EXPECT_EQ(DistanceSavedByAMinimiseAt(560), atPause);  // the count-down after the restore
    EXPECT_GT(DistanceSavedByAMinimiseAt(900), atPause);  // and on it runs
}

TEST_F(ScriptedRunTest, TheGamesServiceStandInSignsInAndHoldsTwoAchievementsAndTheBest) {
    const ChildProcess::Result r = Run({"--set", "Highscore=12000", "--seconds", "4"});
    EXPECT_NE(r.output.find("games service: sign-in succeeded"), std::string::npos) << r.output;
    const engine::ServicesDatabase services(Data() / engine::ServicesPlugin::kFileName);
    EXPECT_TRUE(services.IsAchievementUnlocked("achievement_slow_robber"));
    EXPECT_TRUE(services.IsAchievementUnlocked("achievement_regular_robber"));
    EXPECT_FALSE(services.IsAchievementUnlocked("achievement_fast_robber"));
    EXPECT_EQ(services.BestScore("leaderboard_best_distance"), 12000);
}

}  // namespace
