/*
 * Pins down how GameData maps game state onto PlayerPrefs: the key, the stored form and the
 * default of its entries, and which saves reach the disk by themselves. Most tests are tables of
 * lambdas, where a row saves through GameData and reads the raw entry back, or plants a raw entry
 * and loads it through GameData. The disk tests open a file-backed store and read that file
 * through a second PrefsStore, so they see flushed values only. The last group fills a
 * GameAttribute, calls SaveRace and checks the banked currencies, best distance and mission
 * totals. Store, clock and high-score event are shared static state, so the fixtures reset them
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/GameData.h"
#include "game/meta/Missions.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

using engine::PlayerPrefs;

using testing_support::LogCapture;

namespace {

// Every test starts from an empty in-memory store and the system clock.
class GameDataTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Close comes before DeleteAll so that a store file left open by earlier code is let go
        // first and the wipe applies to the in-memory store.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        // A test may have fixed the clock; without this the fixed time would carry over into later
        // tests.
        engine::Clock::UseSystem();
        WorldFixture::TearDown();
    }
};


// One flag and the value it must read as when nothing is stored. The key only labels a failure, so
// rows such as "pack id" can use a description instead of the real key.
struct BoolDefault {
    const char* key;
    std::function<bool()> load;
    bool expected;
};

TEST_F(GameDataTest, FreshStoreReadsEveryRowsDefault) {
    // Sound, Tutorial and FirstPlay default to true and the other flags to false, so a loader that
    // falls back to the wrong default shows up here.
    const std::vector<BoolDefault> flags = {
        {"Sound", GameData::LoadSound, true},
        {"Tutorial", GameData::LoadTutorial, true},
        {"FirstPlay", GameData::LoadFirstPlay, true},
        {"NoAds", GameData::LoadNoAds, false},
        {"Coinsx2", GameData::LoadCoinsx2, false},
        {"UsedSaveMe", GameData::LoadUsedSaveMe, false},
        {"Player_0", [] { return GameData::LoadUnlockCar(0); }, false},
        {"PlayerBox_0", [] { return GameData::LoadUnlockCarBox(0); }, false},
        {"Skin_0", [] { return GameData::LoadUnlockSkin(0); }, false},
        {"SkinBox_0", [] { return GameData::LoadUnlockSkinBox(0); }, false},
        {"pack id", [] { return GameData::IsPackUnlocked("com.game.pack1"); }, false},
        {"PlayerConnected", GameData::LoadPlayerConnected, false},
        {"Mission0", [] { return GameData::LoadMissionDone(0); }, false},
        {"DailyMissionRewardDone", GameData::LoadDailyMissionRewardDone, false},
        {"DailyMissionSymbolDone1", GameData::LoadDailyMissionSymbolDone1, false},
        {"DailyMissionSymbolDone4", GameData::LoadDailyMissionSymbolDone4, false},
        {"CollectMissionRewardDone", GameData::LoadCollectMissionRewardDone, false},
        {"CollectMission1Succeed", [] { return GameData::LoadCollectMissionSucceed(0); }, false},
        {"network Button", [] { return GameData::IsSocialNetworkRewardClaimed("Facebook"); }, false},
    };
    for (const auto& row : flags) EXPECT_EQ(row.load(), row.expected) << row.key;

    const std::vector<std::pair<const char*, std::function<int()>>> zeros = {
        {"Coin", GameData::LoadCoin},
        {"Bill", GameData::LoadBill},
        {"Highscore", GameData::LoadHighScore},
        {"Records", GameData::RecordsDone},
        {"PlayerAchievements", GameData::LoadPlayerAchievements},
        {"Nitro_2", [] { return GameData::LoadNitroLevel(2); }},
        {"Shield_2", [] { return GameData::LoadShieldLevel(2); }},
        {"MultScore_2", [] { return GameData::LoadMultScoreLevel(2); }},
        {"Shield", GameData::LoadShields},
        {"FullMultiply", GameData::LoadFullMultiplys},
        {"Impulse", GameData::LoadImpulses},
        {"SelectPlayer", GameData::LoadSelectPlayer},
        {"SelectSkin", GameData::LoadSelectSkin},
        {"PlayerConnectionAttemps", GameData::LoadPlayerConnectionAttemps},
        {"TOTAL_DISTANCE", GameData::LoadTotalDistance},
        {"TOTAL_POLICE_HIT", GameData::LoadTotalPoliceHits},
        {"USE_FULLMULTIPLY", GameData::LoadTotalFullMultiplys},
        {"USE_IMPULSE", GameData::LoadTotalImpulses},
        {"USE_SHIELD", GameData::LoadTotalShields},
        {"USE_MAGIC_BOX", GameData::LoadTotalMagicBoxes},
        {"DailyMissionReward", GameData::LoadDailyMissionReward},
        {"CollectMission", GameData::LoadCollectMission},
        {"CollectAmount", GameData::LoadCollectAmount},
        {"FreeBoxCount", GameData::LoadFreeBoxCount},
        {"Pack", GameData::LoadPack},
        {"NumReward", GameData::LoadNumReward},
    };
    for (const auto& [key, load] : zeros) EXPECT_EQ(load(), 0) << key;

    // Two defaults are in use for times: the free-box times start at 0 and the others at -1, which
    // callers can tell apart from a stored tick count of 0.
    const std::vector<std::tuple<const char*, std::function<std::int64_t()>, std::int64_t>> times = {
        {"DailyMissionTime", GameData::LoadTimeDailyMission, -1},
        {"CollectMissionTime", GameData::LoadTimeCollectMission, -1},
        {"FreeBoxUsedTime", GameData::LoadFreeBoxUsedTime, 0},
        {"FreeBoxResetTime", GameData::LoadFreeBoxResetTime, 0},
        {"DailyRewardTime", GameData::LoadTimeDailyReward, -1},
        {"LastCrossPromotionTime", GameData::LoadTimeCrossPromotion, -1},
    };
    for (const auto& [key, load, expected] : times) EXPECT_EQ(load(), expected) << key;

    EXPECT_EQ(GameData::LoadDailyMissionSymbol1(), "0");
    EXPECT_EQ(GameData::LoadDailyMissionSymbol2(), "0");
    EXPECT_EQ(GameData::LoadDailyMissionSymbol3(), "0");
    EXPECT_EQ(GameData::LoadDailyMissionSymbol4(), "0");
    EXPECT_EQ(GameData::LoadBundleVersion(), "");
    // The fallback of -1 comes back only if the entry is absent, so this shows that none of the
    // loads above created it.
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstTimeUse", -1), -1);
}

// A save call together with the raw key and text it must produce. Reading the entry without
// GameData's own loader catches a save and a load that agree on a wrong key.
struct KeyCase {
    const char* what;
    std::function<void()> save;
    const char* key;
    const char* stored;
};

TEST_F(GameDataTest, IndexedAndKeyedSavesBuildTheirKeyWhateverTheValue) {
    const std::vector<KeyCase> cases = {
        {"car bought", [] { GameData::SaveUnlockCar(false, 4); }, "Player_4", "False"},
        {"car from a box", [] { GameData::SaveUnlockCarBox(true, 12); }, "PlayerBox_12", "True"},
        {"skin bought", [] { GameData::SaveUnlockSkin(true, 0); }, "Skin_0", "True"},
        {"skin from a box", [] { GameData::SaveUnlockSkinBox(false, 3); }, "SkinBox_3", "False"},
        {"collect success is 1-based", [] { GameData::SaveCollectMissionSucceed(0, true); },
         "CollectMission1Succeed", "True"},
        {"social reward", [] { GameData::SocialNetworkRewardClaimed("Twitter", true); }, "TwitterButton", "True"},
        {"pack", [] { GameData::SavePackUnlocked("com.game.bucks", false); }, "com.game.bucks", "False"},
        {"daily symbol done", [] { GameData::SaveDailyMissionSymbolDone3(true); }, "DailyMissionSymbolDone3", "True"},
        {"daily symbol", [] { GameData::SaveDailyMissionSymbol2("7"); }, "DailyMissionSymbol2", "7"},
    };
    // The "<missing>" fallback separates an entry that was never written from one that holds
    // "False"; saving false must still write the entry.
    for (const auto& c : cases) {
        c.save();
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "<missing>"), c.stored) << c.what;
    }

    // The level saves take the level first and the index second: SaveNitroLevel(3, 5) stores 3
    // under "Nitro_5". "Shield" without an index is the number owned and is a separate entry from
    // "Shield_0", the level.
    const std::vector<std::tuple<const char*, std::function<void()>, const char*, int>> ints = {
        {"nitro level", [] { GameData::SaveNitroLevel(3, 5); }, "Nitro_5", 3},
        {"shield level", [] { GameData::SaveShieldLevel(2, 0); }, "Shield_0", 2},
        {"score level", [] { GameData::SaveMultScoreLevel(4, 1); }, "MultScore_1", 4},
        {"shields owned", [] { GameData::SaveShields(6); }, "Shield", 6},
        {"mission done", [] { GameData::SaveMissionDone(17, true); }, "Mission17", 1},
        {"mission undone", [] { GameData::SaveMissionDone(18, false); }, "Mission18", 0},
        {"multi-race progress", [] { GameData::SaveMultipleRacesMissionProgress("USE_MAGIC_BOX", 9); },
         "USE_MAGIC_BOX", 9},
    };
    // No row stores -99, so a missing entry cannot pass for a stored 0.
    for (const auto& [what, save, key, stored] : ints) {
        save();
        EXPECT_EQ(PlayerPrefs::GetInt(key, -99), stored) << what;
    }
}

// The index 0 to 2 becomes 1 to 3 in the key. Writing true first proves that the second pass
// overwrites an existing entry, and the last check proves that index 0 does not leak into a key
// unshifted.
TEST_F(GameDataTest, ClearingTheCollectMissionsWritesFalseUnderAllThreeKeys) {
    for (int i = 0; i < 3; ++i) GameData::SaveCollectMissionSucceed(i, true);
    for (int i = 0; i < 3; ++i) GameData::SaveCollectMissionSucceed(i, false);
    for (const char* key : {"CollectMission1Succeed", "CollectMission2Succeed", "CollectMission3Succeed"})
        EXPECT_EQ(PlayerPrefs::GetString(key, "<missing>"), "False") << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("CollectMission0Succeed"));
}

TEST_F(GameDataTest, StoredBooleansAreReadWhateverTheirCaseAndBlanks) {
    const std::vector<std::pair<const char*, bool>> words = {
        {"True", true}, {"true", true}, {"TRUE", true}, {"  tRuE\t", true},
        {"False", false}, {"false", false}, {" FALSE ", false},
    };
    // Each word is read through a flag that defaults to true and one that defaults to false. A
    // word that failed to parse would fall back to the defaults, and one of the two checks would
    // then fail.
    for (const auto& [word, expected] : words) {
        PlayerPrefs::SetString("Sound", word);
        PlayerPrefs::SetString("NoAds", word);
        EXPECT_EQ(GameData::LoadSound(), expected) << '"' << word << '"';
        EXPECT_EQ(GameData::LoadNoAds(), expected) << '"' << word << '"';
    }
}

// Mission flags are integers, not "True" or "False" texts, and the test is for exactly 1: 2 and -1
// count as not done, unlike a plain nonzero check.
TEST_F(GameDataTest, MissionDoneOnlyForAStoredOne) {
    for (const auto& [stored, expected] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
        PlayerPrefs::SetInt("Mission5", stored);
        EXPECT_EQ(GameData::LoadMissionDone(5), expected) << stored;
    }
}

TEST_F(GameDataTest, TimesAreDecimalTickTextsAndTimeStampsTakeTheUtcClock) {
    // The last digits matter: a double cannot hold this value exactly, so a round trip through
    // floating point would lose the 123.
    const std::int64_t deadline = 638'400'000'000'000'123;
    GameData::SaveTimeDailyMission(deadline);
    GameData::SaveTimeCollectMission(-5);
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionTime"), "638400000000000123");
    EXPECT_EQ(GameData::LoadTimeDailyMission(), deadline);
    EXPECT_EQ(GameData::LoadTimeCollectMission(), -5);

    // The clock counts ticks from an epoch earlier than Unix time, so the Unix epoch offset is
    // added to the seconds converted to ticks.
    const std::int64_t now = engine::Clock::UnixEpochTicks + 1'700'000'000LL * engine::Clock::TicksPerSecond;
    engine::Clock::SetFixed(now);
    GameData::SaveFreeBoxUsedTime();
    // Moving the clock between the saves shows that each save takes the time of its own call: the
    // used time stays at now, while the three later ones read now plus one hour.
    engine::Clock::Advance(engine::Clock::TicksPerHour);
    GameData::SaveFreeBoxResetTime();
    GameData::SaveTimeDailyReward();
    GameData::SaveTimeCrossPromotion();
    EXPECT_EQ(PlayerPrefs::GetString("FreeBoxUsedTime"), std::to_string(now));
    EXPECT_EQ(GameData::LoadFreeBoxUsedTime(), now);
    EXPECT_EQ(GameData::LoadFreeBoxResetTime(), now + engine::Clock::TicksPerHour);
    EXPECT_EQ(GameData::LoadTimeDailyReward(), now + engine::Clock::TicksPerHour);
    EXPECT_EQ(GameData::LoadTimeCrossPromotion(), now + engine::Clock::TicksPerHour);

    // An empty text is not a stored time of its own; it has to give the same 0 as a missing entry.
    PlayerPrefs::SetString("FreeBoxUsedTime", "");
    EXPECT_EQ(GameData::LoadFreeBoxUsedTime(), 0) << "an empty time reads as its default";
}

// A key, a text that its loader cannot accept, and the default that must come back. The loader
// returns text so that flags and 64-bit times fit into one table.
struct CorruptCase {
    const char* key;
    const char* stored;
    std::function<std::string()> load;
    const char* expected;
};

TEST_F(GameDataTest, AnEntryThatDoesNotParseReadsAsTheDefaultWithOneLogLine) {
    // Wraps a loader so that its result is formatted as text; a bool becomes "true" or "false".
    // The inner lambda copies the loader because it is called after this one has returned.
    const auto text = [](auto load) { return [load] { return fmt::format("{}", load()); }; };
    // The rows cover different ways to fail: a number where a word is expected, a word with one
    // letter too many, an empty flag, trailing characters after valid digits ("12abc", "4 2",
    // "1.5") and a number beyond 64 bits. A parser that stopped at the first bad character would
    // return 12 or 4 instead of the default.
    const std::vector<CorruptCase> cases = {
        {"Sound", "yes", text(GameData::LoadSound), "true"},
        {"Tutorial", "", text(GameData::LoadTutorial), "true"},
        {"NoAds", "1", text(GameData::LoadNoAds), "false"},
        {"Player_2", "Truee", text([] { return GameData::LoadUnlockCar(2); }), "false"},
        {"DailyMissionTime", "12abc", text(GameData::LoadTimeDailyMission), "-1"},
        {"CollectMissionTime", "99999999999999999999999", text(GameData::LoadTimeCollectMission), "-1"},
        {"FreeBoxResetTime", "4 2", text(GameData::LoadFreeBoxResetTime), "0"},
        {"LastCrossPromotionTime", "1.5", text(GameData::LoadTimeCrossPromotion), "-1"},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetString(c.key, c.stored);
        // A new capture for each row, opened after the raw write, so that the count below covers
        // the warnings of this one load.
        LogCapture log(spdlog::level::warn);
        std::string value;
        EXPECT_NO_THROW(value = c.load()) << c.key;
        EXPECT_EQ(value, c.expected) << c.key << " holding \"" << c.stored << '"';
        const auto lines = log.Lines();
        // Must be an assertion that ends the test, because the next line reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.key;
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
    }
}

TEST_F(GameDataTest, AnIntegerEntryUnderAFlagKeyReadsAsTheDefault) {
    // Sound defaults to true, so a 0 taken for false would be noticed; the entry has the wrong
    // type for a flag and has to be treated as unreadable, with a single warning.
    PlayerPrefs::SetInt("Sound", 0);
    LogCapture log(spdlog::level::warn);
    EXPECT_TRUE(GameData::LoadSound());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Opens a store file for the test and offers a second look at what reached the disk,
// which is what the next launch would read.
class GameDataDiskTest : public GameDataTest {
protected:
    // The base SetUp has to run first: it closes and wipes the store, so a file opened before it
    // would be closed again.
    void SetUp() override {
        GameDataTest::SetUp();
        PlayerPrefs::Open(dir_.path() / engine::PrefsStore::kFileName);
    }
    // Builds a new store from the file on each call, so it shows what had been flushed by then and
    // not the values held in memory. An object returned earlier is not the place to look for later
    // saves.
    engine::PrefsStore OnDisk() const { return engine::PrefsStore(dir_.path() / engine::PrefsStore::kFileName); }

    // As a member, the directory outlives TearDown, where the base fixture closes the store, so
    // the file is still in place at that point.
    testing_support::TempDir dir_;
};

TEST_F(GameDataDiskTest, OnlyFlushedValuesReachTheNextLaunch) {
    GameData::SaveCoin(120);
    GameData::SaveSound(false);
    GameData::SaveTimeDailyMission(77);
    GameData::SaveToDisk();
    // These two come after the flush and stay in memory: the disk checks below must miss them,
    // while LoadBill still returns 9.
    GameData::SaveBill(9);
    GameData::SaveNoAds(true);

    const auto disk = OnDisk();
    EXPECT_EQ(disk.GetInt("Coin", -1), 120);
    EXPECT_EQ(disk.GetString("Sound"), "False");
    EXPECT_EQ(disk.GetString("DailyMissionTime"), "77");
    EXPECT_FALSE(disk.HasKey("Bill"));
    EXPECT_FALSE(disk.HasKey("NoAds"));
    EXPECT_EQ(GameData::LoadBill(), 9) << "the running game still reads what it saved";
}

TEST_F(GameDataDiskTest, SelfFlushingSavesReachTheDiskAtOnce) {
    const std::vector<std::tuple<const char*, std::function<void()>, std::function<bool(const engine::PrefsStore&)>>>
        cases = {
            {"pack", [] { GameData::SavePackUnlocked("com.game.noads", true); },
             [](const engine::PrefsStore& d) { return d.GetString("com.game.noads") == "True"; }},
            {"collect amount", [] { GameData::SaveCollectAmount(14); },
             [](const engine::PrefsStore& d) { return d.GetInt("CollectAmount") == 14; }},
            {"record", [] { GameData::OnRecordAchieved(); GameData::OnRecordAchieved(); },
             [](const engine::PrefsStore& d) { return d.GetInt("Records") == 2; }},
            {"first-time use", [] { GameData::IsFirstTimeUse(); },
             [](const engine::PrefsStore& d) { return d.GetInt("IsFirstTimeUse", -1) == 1; }},
        };
    // No row calls SaveToDisk, so whatever the second store finds was flushed by the save itself.
    for (const auto& [what, save, onDisk] : cases) {
        save();
        EXPECT_TRUE(onDisk(OnDisk())) << what;
    }
}

// The "IsFirstTimeUse" entry has three states: missing, 1 while the first-time behaviour is on,
// and 0 once it is over. The steps depend on each other, since every one starts from the state the
// previous one left.
TEST_F(GameDataDiskTest, FirstUseStateMovesFromMissingToOnToOverAndNeverBack) {
    EXPECT_TRUE(GameData::IsFirstLoad()) << "missing entry and a pending tutorial";
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstTimeUse", -1), -1) << "IsFirstLoad writes nothing";

    // Asking is what moves the state from missing to 1, and it flushes at once. The order against
    // IsFirstLoad above matters, because that one is true only while the entry is missing.
    EXPECT_TRUE(GameData::IsFirstTimeUse());
    EXPECT_EQ(OnDisk().GetInt("IsFirstTimeUse", -1), 1);
    EXPECT_FALSE(GameData::IsFirstLoad()) << "no longer the first load, tutorial still pending";
    EXPECT_FALSE(GameData::IsFirstLaunch());

    GameData::DisableFirstTimeUseBehaviourIfNecessary();
    EXPECT_TRUE(GameData::IsFirstTimeUse()) << "unchanged while the tutorial is still to be played";

    // Only a finished tutorial lets the state go from 1 to 0; the same call a few lines earlier
    // left it at 1.
    GameData::SaveTutorial(false);
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
    EXPECT_FALSE(GameData::IsFirstTimeUse());
    EXPECT_EQ(OnDisk().GetInt("IsFirstTimeUse", -1), 0);

    GameData::SaveTutorial(true);
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
    EXPECT_FALSE(GameData::IsFirstTimeUse()) << "a reset tutorial does not bring the first-time behaviour back";
}

TEST_F(GameDataDiskTest, FirstLaunchAnswersTheTutorialOnceAndMarksTheStore) {
    // With the tutorial already done the answer is false although the entry is missing, yet the
    // call still writes 1. Marking the store must therefore not depend on the answer.
    GameData::SaveTutorial(false);
    EXPECT_FALSE(GameData::IsFirstLaunch());
    EXPECT_EQ(OnDisk().GetInt("IsFirstTimeUse", -1), 1);
}

TEST_F(GameDataTest, UserIdIsMadeOnceAsALowerCaseGuid) {
    const std::string id = GameData::UserId();
    // The pattern is that of a random (version 4) UUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(GameData::UserId(), id);
    EXPECT_EQ(PlayerPrefs::GetString("UserId"), id);

    PlayerPrefs::SetString("UserId", "");
    EXPECT_NE(GameData::UserId(), id) << "an empty id is replaced";
    // A stored id is returned without a check of its format; only an empty or missing one is
    // replaced, so an existing player keeps the same id.
    PlayerPrefs::SetString("UserId", "kept-as-is");
    EXPECT_EQ(GameData::UserId(), "kept-as-is");
}

// --- end of a run ---------------------------------------------------------------------

class SaveRaceTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        run_ = Make("GameSingleton")->AddComponent<GameAttribute>();
        // The handler captures this, and the event is static and outlives the fixture. The token
        // is kept so that TearDown can remove exactly this handler.
        token_ = GameData::OnNewHighScoreAchieved.Add([this] { ++records_; });
    }
    void TearDown() override {
        // Without the removal, a later test that sets a record would call into a destroyed
        // fixture.
        GameData::OnNewHighScoreAchieved.Remove(token_);
        GameDataTest::TearDown();
    }

    GameAttribute* run_ = nullptr;
    engine::EventToken token_ = 0;
    int records_ = 0;
};

// One race: the distance driven, the best stored before it, the coins collected, and the best and
// record event expected afterwards.
struct RaceCase {
    const char* what;
    float distance;
    int storedBest;
    int runCoins;
    int expectedBest;
    bool record;
};

TEST_F(SaveRaceTest, BanksTheCurrenciesAndKeepsTheBestDistance) {
    // The race distance is compared as a float with the stored int, and only then truncated. So
    // 90.5 beats 90 and raises the event although 90 is stored again, and 0.5 beats 0 on a new
    // device; 90.0 against 90 is no record because the comparison is strict.
    const std::vector<RaceCase> cases = {
        {"beats the best", 1234.9f, 1000, 7, 1234, true},
        {"ties once truncated: still a record", 90.5f, 90, 0, 90, true},
        {"just short", 89.9f, 90, 3, 90, false},
        {"exact tie", 90.0f, 90, 0, 90, false},
        {"first race on the device", 0.5f, 0, 0, 0, true},
        {"nothing driven", 0.0f, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so the store and the event count start afresh for each;
        // otherwise one row's best and records would decide the next.
        PlayerPrefs::DeleteAll();
        records_ = 0;
        GameData::SaveCoin(50);
        GameData::SaveBill(4);
        GameData::SaveHighScore(c.storedBest);
        run_->distance = c.distance;
        run_->coin = c.runCoins;
        run_->bill = 2;

        GameData::SaveRace();

        // The run's currencies are added to the stored ones, not written over them: the first row
        // gives 50 + 7 = 57 coins, and bills give 4 + 2 = 6 in every row.
        EXPECT_EQ(GameData::LoadCoin(), 50 + c.runCoins) << c.what;
        EXPECT_EQ(GameData::LoadBill(), 6) << c.what;
        EXPECT_EQ(GameData::LoadHighScore(), c.expectedBest) << c.what;
        EXPECT_EQ(records_, c.record ? 1 : 0) << c.what;
    }
}

TEST_F(SaveRaceTest, StoresTheMissionTotalsTruncatedButNotTheBoxCount) {
    auto* missions = Make("Missions")->AddComponent<Missions>();
    // Fractions are cut, not rounded: 7.99 is stored as 7 and 0.4 as 0. USE_MAGIC_BOX has progress
    // here too, yet SaveRace must not write its key.
    missions->missionsProgress = {{"TOTAL_DISTANCE", 1523.9f}, {"TOTAL_POLICE_HIT", 12.0f},
                                  {"USE_FULLMULTIPLY", 2.5f},   {"USE_IMPULSE", 7.99f},
                                  {"USE_SHIELD", 0.4f},         {"USE_MAGIC_BOX", 5.0f}};
    GameData::SaveRace();

    EXPECT_EQ(GameData::LoadTotalDistance(), 1523);
    EXPECT_EQ(GameData::LoadTotalPoliceHits(), 12);
    EXPECT_EQ(GameData::LoadTotalFullMultiplys(), 2);
    EXPECT_EQ(GameData::LoadTotalImpulses(), 7);
    EXPECT_EQ(GameData::LoadTotalShields(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("USE_MAGIC_BOX"));
}

TEST_F(SaveRaceTest, WithoutAMissionSystemTheTotalsAreLeftAlone) {
    // No Missions component exists in this world, so the save must skip the totals; writing zeros
    // instead would wipe the stored 40.
    GameData::SaveTotalDistance(40);
    GameData::SaveMissionsAttributes();
    EXPECT_EQ(GameData::LoadTotalDistance(), 40);
}

TEST_F(SaveRaceTest, LeavesTheFlushToItsCaller) {
    const testing_support::TempDir dir;
    PlayerPrefs::Open(dir.path() / engine::PrefsStore::kFileName);
    run_->coin = 5;
    run_->distance = 300.0f;

    GameData::SaveRace();

    // Reads the file while the game's store is still open: the saved coins and best distance must
    // still be in memory alone, waiting for a call that flushes.
    const engine::PrefsStore disk(dir.path() / engine::PrefsStore::kFileName);
    EXPECT_FALSE(disk.HasKey("Coin"));
    EXPECT_FALSE(disk.HasKey("Highscore"));
    // The temporary directory is a local that goes away at the end of this test, before TearDown
    // runs, so the store has to let go of its file here.
    PlayerPrefs::Close();
}

}  // namespace
