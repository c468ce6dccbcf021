#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

// The game's only door to the preferences store. Every load reads the store when it is
// called and every save writes the store's in-memory entry; nothing reaches disk until
// SaveToDisk or one of the operations documented as flushing by itself.
//
// Encodings: integers are the store's integer entries, booleans the texts "True"/"False"
// (read case-insensitively, blanks ignored), times the decimal form of 64-bit .NET ticks.
// Indexed keys are the prefix directly followed by the decimal index.
class GameData {
public:
    GameData() = delete;

    // Kept in memory only, for the length of the process.
    static bool buyingNutsFromSaveMe;
    static bool showingLeaderboard;
    static std::string packageToBuy;

    // Raised by SaveRace when the run beat the stored best distance.
    static engine::Event<> OnNewHighScoreAchieved;

    // Currencies, best distance, achievements.
    static void SaveCoin(int coin);
    static int LoadCoin();
    static void SaveBill(int bill);
    static int LoadBill();
    static void SaveHighScore(int score);
    static int LoadHighScore();
    static void OnRecordAchieved();  // flushes
    static int RecordsDone();
    static void SavePlayerAchievements(int achievements);
    static int LoadPlayerAchievements();

    // Vehicle upgrades, by the vehicle's catalogue index.
    static void SaveNitroLevel(int level, int nplayer);
    static int LoadNitroLevel(int nplayer);
    static void SaveShieldLevel(int level, int nplayer);
    static int LoadShieldLevel(int nplayer);
    static void SaveMultScoreLevel(int level, int nplayer);
    static int LoadMultScoreLevel(int nplayer);

    // Consumables owned, selections and settings.
    static void SaveShields(int owned);
    static int LoadShields();
    static void SaveFullMultiplys(int owned);
    static int LoadFullMultiplys();
    static void SaveImpulses(int owned);
    static int LoadImpulses();
    static void SaveSelectPlayer(int ind);
    static int LoadSelectPlayer();
    static void SaveSelectSkin(int ind);
    static int LoadSelectSkin();
    static void SaveSound(bool isEnabled);
    static bool LoadSound();
    static void SaveNoAds(bool isUnlocked);
    static bool LoadNoAds();
    static void SaveCoinsx2(bool isUnlocked);
    static bool LoadCoinsx2();
    static void SaveTutorial(bool isEnabled);
    static bool LoadTutorial();
    static void SaveFirstPlay(bool isFirstTime);
    static bool LoadFirstPlay();
    static void SaveUsedSaveMe(bool used);
    static bool LoadUsedSaveMe();

    // Ownership, by catalogue index or by a pack's data id.
    static void SaveUnlockCar(bool isEnabled, int i);
    static bool LoadUnlockCar(int i);
    static void SaveUnlockCarBox(bool isEnabled, int i);
    static bool LoadUnlockCarBox(int i);
    static void SaveUnlockSkin(bool isEnabled, int i);
    static bool LoadUnlockSkin(int i);
    static void SaveUnlockSkinBox(bool isEnabled, int i);
    static bool LoadUnlockSkinBox(int i);
    static void SavePackUnlocked(const std::string& packDataId, bool isUnlocked);  // flushes
    static bool IsPackUnlocked(const std::string& packDataId);

    // Games service.
    static void SavePlayerConnected(bool isPlayerConnected);
    static bool LoadPlayerConnected();
    static void SavePlayerConnectionAttemps(int playerConnectionAttemps);
    static int LoadPlayerConnectionAttemps();

    // Missions and lifetime counters.
    static void SaveMissionDone(int numMission, bool done);
    static bool LoadMissionDone(int numMission);
    static void SaveTotalDistance(int dist);
    static int LoadTotalDistance();
    static void SaveTotalPoliceHits(int hits);
    static int LoadTotalPoliceHits();
    static void SaveTotalFullMultiplys(int amount);
    static int LoadTotalFullMultiplys();
    static void SaveTotalImpulses(int amount);
    static int LoadTotalImpulses();
    static void SaveTotalShields(int amount);
    static int LoadTotalShields();
    static void SaveTotalMagicBoxes(int amount);
    static int LoadTotalMagicBoxes();
    // missionKey is one of the six counter keys ("TOTAL_DISTANCE", ..., "USE_MAGIC_BOX").
    static void SaveMultipleRacesMissionProgress(const std::string& missionKey, int progress);

    // Daily mission (deadline in local wall-clock ticks).
    static void SaveTimeDailyMission(std::int64_t time);
    static std::int64_t LoadTimeDailyMission();
    static void SaveDailyMissionReward(int i);
    static int LoadDailyMissionReward();
    static void SaveDailyMissionRewardDone(bool isDone);
    static bool LoadDailyMissionRewardDone();
    static void SaveDailyMissionSymbol1(const std::string& version);
    static void SaveDailyMissionSymbol2(const std::string& version);
    static void SaveDailyMissionSymbol3(const std::string& version);
    static void SaveDailyMissionSymbol4(const std::string& version);
    static std::string LoadDailyMissionSymbol1();
    static std::string LoadDailyMissionSymbol2();
    static std::string LoadDailyMissionSymbol3();
    static std::string LoadDailyMissionSymbol4();
    static void SaveDailyMissionSymbolDone1(bool isDone);
    static void SaveDailyMissionSymbolDone2(bool isDone);
    static void SaveDailyMissionSymbolDone3(bool isDone);
    static void SaveDailyMissionSymbolDone4(bool isDone);
    static bool LoadDailyMissionSymbolDone1();
    static bool LoadDailyMissionSymbolDone2();
    static bool LoadDailyMissionSymbolDone3();
    static bool LoadDailyMissionSymbolDone4();

    // Weekly collect mission (deadline in local wall-clock ticks).
    static void SaveCollectMission(int i);
    static int LoadCollectMission();
    static void SaveCollectAmount(int i);  // flushes
    static int LoadCollectAmount();
    static void SaveTimeCollectMission(std::int64_t time);
    static std::int64_t LoadTimeCollectMission();
    static void SaveCollectMissionRewardDone(bool isDone);
    static bool LoadCollectMissionRewardDone();
    static void SaveCollectMissionSucceed(int missionIndex, bool isDone);  // missionIndex 0..2
    static bool LoadCollectMissionSucceed(int missionIndex);

    // Free box (UTC ticks), store banner, social rewards, news.
    static void SaveFreeBoxCount(int i);
    static int LoadFreeBoxCount();
    static void SaveFreeBoxUsedTime();   // stores the current UTC time
    static std::int64_t LoadFreeBoxUsedTime();
    static void SaveFreeBoxResetTime();  // stores the current UTC time
    static std::int64_t LoadFreeBoxResetTime();
    static void SavePack(int i);
    static int LoadPack();
    static void SocialNetworkRewardClaimed(const std::string& socialNetworkName, bool enabled);
    static bool IsSocialNetworkRewardClaimed(const std::string& socialNetworkName);
    static void SaveBundleVersion(const std::string& version);
    static std::string LoadBundleVersion();

    // First-use state ("IsFirstTimeUse": -1 never asked, 1 first-time behaviour on, 0 over).
    static bool IsFirstLoad();
    static bool IsFirstTimeUse();   // flushes when it writes
    static bool IsFirstLaunch();    // flushes when it writes
    static void DisableFirstTimeUseBehaviourIfNecessary();  // flushes when it writes

    // Kept for completeness of the saved data; nothing in the game calls them yet.
    static void SaveNumReward(int nreward);
    static int LoadNumReward();
    static void SaveTimeDailyReward();     // stores the current UTC time
    static std::int64_t LoadTimeDailyReward();
    static void SaveTimeCrossPromotion();  // stores the current UTC time
    static std::int64_t LoadTimeCrossPromotion();
    // The stored id; when there is none, a new random lower-case GUID is stored (no flush).
    static std::string UserId();

    // Memory-only values; these never touch the store.
    static void SaveBuyingNutsFromSaveMe(bool isBuyingNuts);
    static bool LoadBuyingNutsFromSaveMe();
    static void SaveShowingLeaderboard(bool isShowingLeaderboard);
    static bool LoadShowingLeaderboard();
    static void SavePackageToBuy(const std::string& package);
    static std::string LoadPackageToBuy();

    static void SaveToDisk();
    // Banks the run's coins and bills, saves the mission totals and records a new best
    // distance (raising OnNewHighScoreAchieved). Leaves the flush to the caller.
    static void SaveRace();
    // Writes the five multi-race counters the mission system holds; nothing when it is absent.
    static void SaveMissionsAttributes();

    // Saved counters stop at the ends of int instead of running past them (undefined
    // behaviour): a sum held there, a float truncated towards zero and held there (NaN is 0),
    // and the counter under `key` one higher ("Races", "Records").
    static int SaturatedSum(int a, int b);
    static int SaturatedCount(float value);
    static void CountOneMore(const std::string& key);

private:
    static void SaveBool(const std::string& key, bool value);
    static bool LoadBool(const std::string& key, bool defaultValue);
    static void SaveTime(const std::string& key, std::int64_t ticks);
    static std::int64_t LoadTime(const std::string& key, std::int64_t defaultValue);
    static std::string Indexed(const std::string& prefix, int index);
    static int LoadFirstTimeUseState();
};
