#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <filesystem>
#include <iostream>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// One run of the shipped program over the play-through's data directory. The scripts count
// frames from the program's first loop frame, so a launch runs exactly the frames its recording
// took (whole_loop_recorder prints them).
struct Launch {
    const char* name;
    const char* script;  // under tests/playthrough; empty: no input
    long frames;
    std::vector<std::string> settings;  // --set KEY=VALUE
};

// The rating prompt looks at the wall clock; marked done, it never comes in the way of a tap.
const std::vector<std::string> kEveryLaunch{"RateMeCompleted=1"};

const Launch kLaunches[] = {
    {"first", "first_launch.script", 10004, {}},
    {"second", "second_launch.script", 8301, {"Dev.ItemPattern=38", "Dev.RaceTime=60"}},
    // Nothing but a start: what the others saved must be there.
    {"check", "", 240, {}},
};

// A line a launch must log, in this order within its launch.
struct Checkpoint {
    int launch;
    const char* line;
};

const Checkpoint kCheckpoints[] = {
    // The first launch: the tutorial's race starts by itself and is played to its end.
    {0, R"(Analytics event: "LoadScreen" "Start" "Start_ftue")"},
    {0, "panel 'Gameplay'"},
    {0, R"(Analytics event: "Tutorial" "Step1" "SlideLeft")"},
    {0, R"(Analytics event: "Tutorial" "Step2" "SlideRightx2")"},
    {0, R"(Analytics event: "Tutorial" "Step3" "SlideJump")"},
    {0, R"(Analytics event: "Tutorial" "Step4" "DoubleTap")"},
    {0, R"(Analytics event: "Tutorial" "Step5" "SlideHit")"},
    {0, R"(Analytics event: "Tutorial" "Step6" "Shield")"},
    {0, R"(Analytics event: "Game" "Level1" "Start_ftue")"},
    // The race goes on to a crash, the save-me offer runs out: the first record, the score, home.
    {0, R"(Analytics event: "Dead_)"},
    {0, "panel 'SaveMe'"},
    {0, "panel 'NewRecord'"},
    {0, "panel 'Score'"},
    {0, "panel 'HomeScreen'"},

    // The second launch opens at home.
    {1, R"(Analytics event: "LoadScreen" "Start" "Start")"},
    {1, "panel 'HomeScreen'"},
    // A coin pack for real money, then a nitro for coins.
    {1, "panel 'ShopCoinsPacks'"},
    {1, "store: purchase of 'com.tq.marrowfen.coins_01': response 0"},
    {1, R"(Analytics event: "CoinsBalanceChange" "CoinPack+1000")"},
    {1, "store: 'com.tq.marrowfen.coins_01' consumed"},
    {1, "panel 'ShopConsumables'"},
    {1, R"(Analytics event: "pur_Item_SpeedBoost" "500" "Coin")"},
    {1, "panel 'HomeScreen'"},
    // The missions panel.
    {1, "panel 'ScoreMultiplierMissions'"},
    {1, "panel 'HomeScreen'"},
    // A race from the play button: the free save-me, a second crash whose offer runs out, the
    // record, the box opened, the finished mission group, the score, home.
    {1, "panel 'Gameplay'"},
    {1, R"(Analytics event: "Dead_0")"},
    {1, "panel 'SaveMe'"},
    {1, R"(Analytics event: "SaveMe_1_Free")"},
    {1, "panel 'Gameplay'"},
    {1, R"(Analytics event: "Dead_1")"},
    {1, "panel 'SaveMe'"},
    {1, "panel 'NewRecord'"},
    {1, "panel 'Reward'"},
    {1, R"(Analytics event: "Safe" "Ingame" ")"},
    {1, "panel 'MissionComplete'"},
    {1, "panel 'Score'"},
    // Home after the second record: the starter offer pops up and is bought.
    {1, R"(Analytics screen: "BannerStarter")"},
    {1, "panel 'HomeScreen'"},
    {1, "store: purchase of 'com.tq.marrowfen.starterpackoffer': response 0"},
    {1, R"(Analytics event: "CoinsBalanceChange" "StarterPackOffer+)"},

    // The check: home at once, no tutorial, no box owed.
    {2, R"(Analytics event: "LoadScreen" "Start" "Start")"},
    {2, "panel 'HomeScreen'"},
};

// The balance the last "<event>" analytics event left (its third quoted word).
std::optional<int> LastBalance(const std::string& log, const std::string& event) {
    const std::regex change("Analytics event: \"" + event + "\" \"[^\"]*\" \"(-?\\d+)\"");
    std::optional<int> balance;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), change); it != std::sregex_iterator(); ++it)
        balance = std::stoi((*it)[1].str());
    return balance;
}

// The purchase tokens the store handed out, in the order it did.
std::vector<std::string> PurchaseTokens(const std::string& log) {
    static const std::regex token(R"re(\\"purchaseToken\\":\\"([^\\"]+)\\")re");
    std::vector<std::string> tokens;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), token); it != std::sregex_iterator(); ++it)
        tokens.push_back((*it)[1].str());
    return tokens;
}

// The consumables' saved keys, by the item names the shop and the box prizes log.
const std::map<std::string, std::string> kConsumableKeys{
    {"SpeedBoost", "Impulse"}, {"Shield", "Shield"}, {"Multiplier", "FullMultiply"}};

std::map<std::string, int> SavedConsumables(const engine::PrefsStore& saved) {
    std::map<std::string, int> counts;
    for (const auto& [item, key] : kConsumableKeys) counts[key] = saved.GetInt(key, -1);
    return counts;
}

// What the log says was added to each consumable: those bought with coins, those a box gave.
std::map<std::string, int> LoggedConsumables(const std::string& log) {
    static const std::regex bought(R"re(Analytics event: "pur_Item_(\w+)" ")re");
    static const std::regex prize(R"re(Analytics event: "Safe" "[^"]*" "Item_(\w+)_(\d+)")re");
    std::map<std::string, int> added;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), bought); it != std::sregex_iterator(); ++it)
        added[kConsumableKeys.at((*it)[1].str())] += 1;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), prize); it != std::sregex_iterator(); ++it)
        added[kConsumableKeys.at((*it)[1].str())] += std::stoi((*it)[2].str());
    return added;
}

// The starter offer's pack in the shipped catalogue.
nlohmann::json StarterOffer() {
    std::ifstream in(fs::path(BRACKENVOLT_DATA_DIR) / "catalog" / "Purchases Manager.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    for (const nlohmann::json& pack : catalogue.at("packs"))
        if (pack.at("id") == "com.tq.marrowfen.starterpackoffer") return pack;
    ADD_FAILURE() << "no starter offer in the catalogue";
    return nlohmann::json::object();
}

long long UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class WholeLoopTest : public ::testing::Test {
protected:
    // The flags a launch and its recording share.
    std::vector<std::string> ProgramFlags(const Launch& launch) const {
        std::vector<std::string> flags{"--headless", "--seed", "7", "--data-dir", Data().string(),
                                       "--store-outcome", "success"};
        std::vector<std::string> settings = kEveryLaunch;
        settings.insert(settings.end(), launch.settings.begin(), launch.settings.end());
        for (const std::string& s : settings) {
            flags.push_back("--set");
            flags.push_back(s);
        }
        return flags;
    }
    ChildProcess::Result Run(const Launch& launch) const {
        std::vector<std::string> args{BRACKENVOLT_BINARY, "--verbose", "--frames", std::to_string(launch.frames)};
        if (*launch.script) {
            args.push_back("--input-script");
            args.push_back(Script(launch).string());
        }
        const std::vector<std::string> flags = ProgramFlags(launch);
        args.insert(args.end(), flags.begin(), flags.end());
        return ChildProcess::Run(args, dir.path() / (std::string(launch.name) + ".log"), std::chrono::seconds(300));
    }
    static fs::path Script(const Launch& launch) { return fs::path(BRACKENVOLT_PLAYTHROUGH_DIR) / launch.script; }
    fs::path Data() const { return dir.path() / "data"; }

    testing_support::TempDir dir;
};

TEST_F(WholeLoopTest, ThePlayThroughReachesEveryCheckpointAndWhatItEarnedLasts) {
    const auto started = std::chrono::steady_clock::now();
    const long long startedAt = UnixSeconds();
    std::vector<std::string> logs;
    std::map<std::string, int> firstLaunchConsumables;
    for (const Launch& launch : kLaunches) {
        const auto t0 = std::chrono::steady_clock::now();
        const ChildProcess::Result r = Run(launch);
        std::cout << "whole_loop: " << launch.name << " launch, " << launch.frames << " frames in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << " s\n";
        ASSERT_FALSE(r.timedOut) << launch.name;
        ASSERT_EQ(r.exitCode, 0) << launch.name << " launch:\n" << r.output;
        EXPECT_EQ(r.output.find("the run ended before the script did"), std::string::npos) << launch.name;
        logs.push_back(r.output);
        if (logs.size() == 1) firstLaunchConsumables = SavedConsumables(engine::PrefsStore(Data() / engine::PrefsStore::kFileName));
    }

    std::vector<std::size_t> at(logs.size(), 0);
    for (const Checkpoint& c : kCheckpoints) {
        const std::size_t found = logs[c.launch].find(c.line, at[c.launch]);
        ASSERT_NE(found, std::string::npos) << kLaunches[c.launch].name << " launch never logged, after the "
                                            << "checkpoints before it: " << c.line;
        at[c.launch] = found + 1;
    }

    const std::string& checkLog = logs.back();
    EXPECT_EQ(checkLog.find("Start_ftue"), std::string::npos) << "the tutorial came back";
    EXPECT_EQ(checkLog.find("purchaseToken"), std::string::npos) << "a purchase was made again";
    EXPECT_EQ(checkLog.find("panel 'Reward'"), std::string::npos) << "a box was still owed";

    const engine::PrefsStore saved(Data() / engine::PrefsStore::kFileName);
    struct Kept {
        const char* key;
        int value;
    };
    // Two races beat the best distance; the first race finished two missions, the second one
    // more; the box's prize was credited; the starter offer's pack is owned.
    const Kept kept[] = {{"Records", 2}, {"Mission0", 1}, {"Mission1", 1}, {"Mission2", 1}, {"BoxesOwed", 0}};
    for (const Kept& k : kept) EXPECT_EQ(saved.GetInt(k.key, -1), k.value) << k.key;
    EXPECT_EQ(saved.GetString("Tutorial"), "False");
    EXPECT_EQ(saved.GetString("StarterPackOffer"), "True");

    std::string all;
    for (const std::string& log : logs) all += log;
    // Whatever the purchases, races and prizes came to, the saved balances are the last ones told.
    for (const auto& [key, event] : {std::pair{"Coin", "CoinsBalanceChange"}, std::pair{"Bill", "BucksBalanceChange"}}) {
        const std::optional<int> balance = LastBalance(all, event);
        ASSERT_TRUE(balance.has_value()) << event;
        EXPECT_EQ(saved.GetInt(key, -1), *balance) << key;
    }
    // The coin pack and the starter offer, each credited once under its token.
    const std::vector<std::string> tokens = PurchaseTokens(all);
    EXPECT_EQ(tokens.size(), 2u);
    for (const std::string& token : tokens) EXPECT_EQ(saved.GetInt("Credited_" + token), 1) << token;
    // The second launch's nitro, its box's prize and the starter offer's three kinds.
    std::map<std::string, int> expected = firstLaunchConsumables;
    for (const auto& [key, n] : LoggedConsumables(logs[1])) expected[key] += n;
    const nlohmann::json offer = StarterOffer();
    expected["Impulse"] += offer.value("impulsesAmount", 0);
    expected["Shield"] += offer.value("shieldsAmount", 0);
    expected["FullMultiply"] += offer.value("multipliersAmount", 0);
    EXPECT_EQ(SavedConsumables(saved), expected);
    // The offer's clock started at the home panel after the second record, during this test.
    const long long offerTime = saved.GetInt("OfferTime", -1);
    EXPECT_GE(offerTime, startedAt);
    EXPECT_LE(offerTime, UnixSeconds());

    std::cout << "whole_loop: "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << " s in all\n";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The recorder lays each script again from its plan, over the launches before it: what it writes
// is the script kept, in the frames the launch runs. When the game changes under a script, this
// says which one to lay again.
TEST_F(WholeLoopTest, EachScriptIsWhatItsPlanLaysToday) {
    for (const Launch& launch : kLaunches) {
        if (!*launch.script) continue;
        const fs::path laid = dir.path() / launch.script;
        std::vector<std::string> args{BRACKENVOLT_RECORDER, fs::path(Script(launch)).replace_extension(".plan").string(),
                                      laid.string()};
        const std::vector<std::string> flags = ProgramFlags(launch);
        args.insert(args.end(), flags.begin(), flags.end());
        const ChildProcess::Result r =
            ChildProcess::Run(args, dir.path() / (std::string(launch.name) + ".recording.log"), std::chrono::seconds(300));
        ASSERT_EQ(r.exitCode, 0) << launch.name << " recording:\n" << r.output;
        EXPECT_EQ(Read(laid), Read(Script(launch))) << launch.script << " is not what its plan lays now: lay it again";
        EXPECT_NE(r.output.find("takes " + std::to_string(launch.frames) + " frames"), std::string::npos)
            << launch.name << " launch: its frames are not the recording's\n" << r.output;
    }
}

}  // namespace
