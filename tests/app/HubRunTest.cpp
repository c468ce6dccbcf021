#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// Whole headless runs of the built program through the services hub, as the README gives them.
class HubRunTest : public ::testing::Test {
protected:
    ChildProcess::Result Run(std::vector<std::string> args, const std::string& data = "data") {
        args.insert(args.begin(), {BRACKENVOLT_BINARY, "--headless", "--data-dir", Data(data).string()});
        return ChildProcess::Run(args, dir.path() / "output.txt");
    }
    fs::path Data(const std::string& data = "data") const { return dir.path() / data; }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = dir.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    static std::string Script(const char* name) { return (fs::path(BRACKENVOLT_TEST_DATA_DIR) / "scripts" / name).string(); }
    engine::PrefsStore Saved(const std::string& data = "data") const {
        return engine::PrefsStore(Data(data) / engine::PrefsStore::kFileName);
    }
    static bool Has(const ChildProcess::Result& r, const std::string& line) { return r.output.find(line) != std::string::npos; }

    testing_support::TempDir dir;
};

// The buy-more dialog's Buy at frame 240 asks the store for the 5000-coin pack; the store
// stand-in kills the game at the point the row names. Restarts credit the pack exactly once.
TEST_F(HubRunTest, APackBoughtUnderAStoreKillIsCreditedOnceAcrossRestarts) {
    struct Row {
        const char* killAt;
        int coinsAfterTheKill;  // a kill before the grant leaves it to the next start
    };
    for (const Row& row : {Row{"purchase", 0}, Row{"consume", 5000}}) {
        SCOPED_TRACE(row.killAt);
        fs::remove_all(Data());
        const std::string buy = Write("buy.script", "240 tap 350 454\n").string();
        const ChildProcess::Result killed = Run({"--set", "Tutorial=False", "--set", "Coin=0", "--panel", "BuyDialog",
                                                 "--input-script", buy, "--seconds", "7", "--store-kill-at", row.killAt});
        ASSERT_EQ(killed.signal, SIGKILL) << killed.output;
        EXPECT_TRUE(Has(killed, std::string("--store-kill-at ") + row.killAt + ": killing the process")) << killed.output;
        EXPECT_EQ(Saved().GetInt("Coin"), row.coinsAfterTheKill);

        const ChildProcess::Result restart = Run({"--seconds", "3", "--verbose"});
        ASSERT_EQ(restart.exitCode, 0) << restart.output;
        EXPECT_TRUE(Has(restart, "'com.tq.marrowfen.coins_02' consumed")) << restart.output;
        EXPECT_EQ(Saved().GetInt("Coin"), 5000);

        const ChildProcess::Result third = Run({"--seconds", "3", "--verbose"});
        ASSERT_EQ(third.exitCode, 0) << third.output;
        EXPECT_FALSE(Has(third, "consumed")) << "nothing is left to consume\n" << third.output;
        EXPECT_EQ(Saved().GetInt("Coin"), 5000);
    }
}

// The home panel's free box: its rewarded video's reward, called back from the plug-in's own
// thread, opens the box panel; a tap opens the box and its prize is saved.
TEST_F(HubRunTest, TheFreeBoxVideoRewardOpensABoxWhosePrizeIsCredited) {
    const ChildProcess::Result r = Run({"--set", "Tutorial=False", "--seed", "7", "--input-script", Script("free_box.script"),
                                        "--seconds", "18", "--verbose"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t reward = r.output.find("ads: onReward(3, Sim Network, free-box)");
    const std::size_t panel = r.output.find("Analytics screen: \"Reward\"");
    std::smatch prize;
    ASSERT_TRUE(std::regex_search(r.output, prize, std::regex("\"Safe\" \"Video\" \"([A-Za-z_]+)_([0-9]+)\""))) << r.output;
    ASSERT_NE(reward, std::string::npos) << r.output;
    EXPECT_LT(reward, panel) << r.output;
    EXPECT_LT(panel, static_cast<std::size_t>(prize.position(0))) << r.output;

    const std::map<std::string, std::string> savedAs{{"Item_Shield", "Shield"}, {"Item_SpeedBoost", "Impulse"},
                                                     {"Item_Multiplier", "FullMultiply"}, {"Coins", "Coin"},
                                                     {"Bucks", "Bill"}};
    const auto key = savedAs.find(prize[1].str());
    ASSERT_NE(key, savedAs.end()) << prize[0];
    // What a new player starts with, from a start that opens nothing.
    ASSERT_EQ(Run({"--set", "Tutorial=False", "--seed", "7", "--seconds", "3"}, "fresh").exitCode, 0);
    const int before = Saved("fresh").GetInt(key->second);
    const engine::PrefsStore saved = Saved();
    EXPECT_EQ(saved.GetInt(key->second), before + std::stoi(prize[2].str())) << prize[0];
    EXPECT_EQ(saved.GetInt("BoxesOwed"), 0);
}

// A run played by touches to its end: the score panel, then the interstitial of its zone.
TEST_F(HubRunTest, AFinishedRunShowsTheScorePanelThenTheScoreMenuInterstitial) {
    const ChildProcess::Result r =
        Run({"--set", "Tutorial=False", "--set", "UsedSaveMe=True", "--set", "Bill=5", "--seed", "7", "--input-script",
             Script("run_scenario.script"), "--seconds", "90", "--verbose"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t score = r.output.find("Analytics screen: \"Score\"");
    const std::size_t shown = r.output.find("ads: onShow(1, Sim Network, score-menu");
    const std::size_t closed = r.output.find("ads: onClose(1, Sim Network, score-menu)");
    ASSERT_NE(score, std::string::npos) << r.output;
    ASSERT_NE(shown, std::string::npos) << r.output;
    EXPECT_LT(score, shown);
    EXPECT_LT(shown, closed);
}

TEST_F(HubRunTest, AnOwnedSelectedVehicleStaysSelectedAnUnownedOneFallsBackToTheFirst) {
    struct Row {
        const char* owned;
        int selected;
    };
    for (const Row& row : {Row{"True", 2}, Row{"False", 0}}) {
        fs::remove_all(Data());
        const ChildProcess::Result r = Run({"--set", "Tutorial=False", "--set", "SelectPlayer=2", "--set",
                                            std::string("Player_2=") + row.owned, "--seconds", "4"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Saved().GetInt("SelectPlayer"), row.selected) << "owned " << row.owned;
    }
}

}  // namespace
