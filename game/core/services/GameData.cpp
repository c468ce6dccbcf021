/*
 * Keeps the player's progress, settings and counters under text keys in PlayerPrefs, with a saver
 * and a loader that share a key. Integers and plain texts are stored directly; flags and tick
 * counts are written as text by SaveBool and SaveTime and parsed by LoadBool and LoadTime, which
 * fall back to a default. Savers that do not call SaveToDisk themselves leave the flush to their
 * caller. SaveRace pays a run's coins, bills and distance into these values and announces a new
 * best. Three values live in memory only and never reach PlayerPrefs.
 */
#include "game/core/services/GameData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <charconv>
#include <random>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/Bridge.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/AppEventHandlerData.h"
#include "game/meta/Missions.h"

using engine::PlayerPrefs;

namespace {

// The words SaveBool writes and LoadBool compares with. Changing one beyond its letter case makes
// flags already saved unreadable, and they then fall back to their defaults.
constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";

// The counters the mission system keeps across races and hands over at each save.
// "USE_MAGIC_BOX" is written when a box is opened, not here.
constexpr std::array<const char*, 5> kMissionTotalKeys = {
    "TOTAL_DISTANCE", "TOTAL_POLICE_HIT", "USE_FULLMULTIPLY", "USE_IMPULSE", "USE_SHIELD"};

// The result is a view into the caller's text, so that text must outlive it. Text of blanks only
// gives an empty view.
std::string_view Trim(std::string_view s) {
    // std::isspace is undefined for negative values other than EOF, and a plain char above 0x7F
    // may be negative, hence the cast.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test has to come first: this form of std::equal reads as many characters from b as
    // a holds and would run past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A random (version 4) GUID in its 36-character hyphenated lower-case form. A private
// generator keeps the game's shared random sequence untouched.
std::string NewGuid() {
    std::random_device device;
    // Two 32-bit draws make one 64-bit seed. The cast must come before the shift, because shifting
    // a 32-bit value by 32 is undefined.
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::array<std::uint8_t, 16> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
    // Puts the version into the upper half of byte 6 and keeps the random lower half: 0xA7 becomes
    // 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits of byte 8 to 10, the GUID variant, and keeps the other six: 0xE5
    // becomes 0xA5.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 split the 32 digits into groups of 8, 4, 4, 4 and
        // 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += fmt::format("{:02x}", bytes[i]);
    }
    return out;
}

}  // namespace

// These values start afresh with each run of the program; nothing restores them from PlayerPrefs.
bool GameData::buyingNutsFromSaveMe = false;
bool GameData::showingLeaderboard = false;
std::string GameData::packageToBuy;
engine::Event<> GameData::OnNewHighScoreAchieved;

// --- encodings -------------------------------------------------------------------

void GameData::SaveBool(const std::string& key, bool value) { PlayerPrefs::SetString(key, value ? kTrue : kFalse); }

// A missing key gives the default silently, while text that is neither word gives it with a
// warning. Blanks around the word and letter case do not matter, so " true " reads as true.
// Unreadable text is left in place, so it warns again on each read until the flag is saved anew.
bool GameData::LoadBool(const std::string& key, bool defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string stored = PlayerPrefs::GetString(key, "");
    const std::string_view word = Trim(stored);
    if (EqualsIgnoreCase(word, kTrue)) return true;
    if (EqualsIgnoreCase(word, kFalse)) return false;
    engine::Log::Warn("saved flag '{}' holds '{}', not a boolean; reading {}", key, stored, defaultValue);
    return defaultValue;
}

void GameData::SaveTime(const std::string& key, std::int64_t ticks) { PlayerPrefs::SetString(key, std::to_string(ticks)); }

std::int64_t GameData::LoadTime(const std::string& key, std::int64_t defaultValue) {
    // Read every frame by the menu's count-downs: one text per thread, reused.
    thread_local std::string stored;
    PlayerPrefs::ReadString(key, stored, "");
    // Unlike in LoadBool, empty text counts as nothing saved and gives the default without a
    // warning.
    if (stored.empty()) return defaultValue;
    const std::string_view digits = Trim(stored);
    std::int64_t ticks = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, ticks);
    // Both tests are needed. ec reports text without a leading number and numbers beyond 64 bits,
    // but from_chars stops at the first foreign character without an error, so "12x" is caught
    // only by ptr falling short of the end. A leading plus sign is refused too.
    if (ec != std::errc{} || ptr != end) {
        engine::Log::Warn("saved time '{}' holds '{}', not a tick count; reading {}", key, stored, defaultValue);
        return defaultValue;
    }
    return ticks;
}

// Adds no separator; the prefix brings its own if the key has one. Indexed("Nitro_", 2) gives
// "Nitro_2", but Indexed("Mission", 2) gives "Mission2". Saver and loader must pass the same
// prefix.
std::string GameData::Indexed(const std::string& prefix, int index) { return prefix + std::to_string(index); }

// --- currencies, best distance, achievements ----------------------------------------

void GameData::SaveCoin(int coin) { PlayerPrefs::SetInt("Coin", coin); }
int GameData::LoadCoin() { return PlayerPrefs::GetInt("Coin", 0); }
void GameData::SaveBill(int bill) { PlayerPrefs::SetInt("Bill", bill); }
int GameData::LoadBill() { return PlayerPrefs::GetInt("Bill", 0); }
// Overwrites the stored best even with a lower score; SaveRace makes the comparison before it
// calls this.
void GameData::SaveHighScore(int score) { PlayerPrefs::SetInt("Highscore", score); }
int GameData::LoadHighScore() { return PlayerPrefs::GetInt("Highscore", 0); }

// Raises the record count by one and flushes at once. SaveRace does not call this when it finds a
// new best; it raises OnNewHighScoreAchieved.
void GameData::OnRecordAchieved() {
    CountOneMore("Records");
    SaveToDisk();
}
int GameData::RecordsDone() { return PlayerPrefs::GetInt("Records", 0); }

void GameData::SavePlayerAchievements(int achievements) { PlayerPrefs::SetInt("PlayerAchievements", achievements); }
int GameData::LoadPlayerAchievements() { return PlayerPrefs::GetInt("PlayerAchievements", 0); }

// --- vehicle upgrades --------------------------------------------------------------

void GameData::SaveNitroLevel(int level, int nplayer) { PlayerPrefs::SetInt(Indexed("Nitro_", nplayer), level); }
int GameData::LoadNitroLevel(int nplayer) { return PlayerPrefs::GetInt(Indexed("Nitro_", nplayer), 0); }
// The level comes first and the index second. Both are int, so swapped arguments still compile:
// SaveShieldLevel(3, 1) stores level 3 under "Shield_1".
void GameData::SaveShieldLevel(int level, int nplayer) { PlayerPrefs::SetInt(Indexed("Shield_", nplayer), level); }
int GameData::LoadShieldLevel(int nplayer) { return PlayerPrefs::GetInt(Indexed("Shield_", nplayer), 0); }
void GameData::SaveMultScoreLevel(int level, int nplayer) { PlayerPrefs::SetInt(Indexed("MultScore_", nplayer), level); }
int GameData::LoadMultScoreLevel(int nplayer) { return PlayerPrefs::GetInt(Indexed("MultScore_", nplayer), 0); }

// --- consumables, selections, settings ------------------------------------------------

void GameData::SaveShields(int owned) { PlayerPrefs::SetInt("Shield", owned); }
// The number of shields owned. Its key differs from the upgrade levels' "Shield_" keys only by the
// underscore and index, and from "USE_SHIELD", which counts towards missions.
int GameData::LoadShields() { return PlayerPrefs::GetInt("Shield", 0); }
void GameData::SaveFullMultiplys(int owned) { PlayerPrefs::SetInt("FullMultiply", owned); }
int GameData::LoadFullMultiplys() { return PlayerPrefs::GetInt("FullMultiply", 0); }
void GameData::SaveImpulses(int owned) { PlayerPrefs::SetInt("Impulse", owned); }
int GameData::LoadImpulses() { return PlayerPrefs::GetInt("Impulse", 0); }
void GameData::SaveSelectPlayer(int ind) { PlayerPrefs::SetInt("SelectPlayer", ind); }
int GameData::LoadSelectPlayer() { return PlayerPrefs::GetInt("SelectPlayer", 0); }
void GameData::SaveSelectSkin(int ind) { PlayerPrefs::SetInt("SelectSkin", ind); }
int GameData::LoadSelectSkin() { return PlayerPrefs::GetInt("SelectSkin", 0); }
void GameData::SaveSound(bool isEnabled) { SaveBool("Sound", isEnabled); }
// Sound, Tutorial and FirstPlay read as true when nothing is saved, the other flags of this group
// as false. Unreadable text falls back the same way, so a damaged "NoAds" reads as not unlocked.
bool GameData::LoadSound() { return LoadBool("Sound", true); }
void GameData::SaveNoAds(bool isUnlocked) { SaveBool("NoAds", isUnlocked); }
bool GameData::LoadNoAds() { return LoadBool("NoAds", false); }
void GameData::SaveCoinsx2(bool isUnlocked) { SaveBool("Coinsx2", isUnlocked); }
bool GameData::LoadCoinsx2() { return LoadBool("Coinsx2", false); }
void GameData::SaveTutorial(bool isEnabled) { SaveBool("Tutorial", isEnabled); }
// The first-use methods further down also read this flag, so changing its default changes what
// they report for a new player.
bool GameData::LoadTutorial() { return LoadBool("Tutorial", true); }
void GameData::SaveFirstPlay(bool isFirstTime) { SaveBool("FirstPlay", isFirstTime); }
bool GameData::LoadFirstPlay() { return LoadBool("FirstPlay", true); }
void GameData::SaveUsedSaveMe(bool used) { SaveBool("UsedSaveMe", used); }
bool GameData::LoadUsedSaveMe() { return LoadBool("UsedSaveMe", false); }

// --- ownership ----------------------------------------------------------------------

void GameData::SaveUnlockCar(bool isEnabled, int i) { SaveBool(Indexed("Player_", i), isEnabled); }
// Ownership and its box flag are separate keys, "Player_2" and "PlayerBox_2" for index 2, and
// saving one leaves the other alone. The skins work the same way.
bool GameData::LoadUnlockCar(int i) { return LoadBool(Indexed("Player_", i), false); }
void GameData::SaveUnlockCarBox(bool isEnabled, int i) { SaveBool(Indexed("PlayerBox_", i), isEnabled); }
bool GameData::LoadUnlockCarBox(int i) { return LoadBool(Indexed("PlayerBox_", i), false); }
void GameData::SaveUnlockSkin(bool isEnabled, int i) { SaveBool(Indexed("Skin_", i), isEnabled); }
bool GameData::LoadUnlockSkin(int i) { return LoadBool(Indexed("Skin_", i), false); }
void GameData::SaveUnlockSkinBox(bool isEnabled, int i) { SaveBool(Indexed("SkinBox_", i), isEnabled); }
bool GameData::LoadUnlockSkinBox(int i) { return LoadBool(Indexed("SkinBox_", i), false); }

// The pack id is the whole key, with no prefix, so an id that equals another key used here would
// share its value. The unlock is flushed at once and does not wait for a later SaveToDisk.
void GameData::SavePackUnlocked(const std::string& packDataId, bool isUnlocked) {
    SaveBool(packDataId, isUnlocked);
    SaveToDisk();
}
bool GameData::IsPackUnlocked(const std::string& packDataId) { return LoadBool(packDataId, false); }

// --- games service --------------------------------------------------------------------

void GameData::SavePlayerConnected(bool isPlayerConnected) { SaveBool("PlayerConnected", isPlayerConnected); }
bool GameData::LoadPlayerConnected() { return LoadBool("PlayerConnected", false); }
void GameData::SavePlayerConnectionAttemps(int playerConnectionAttemps) {
    PlayerPrefs::SetInt("PlayerConnectionAttemps", playerConnectionAttemps);
}
int GameData::LoadPlayerConnectionAttemps() { return PlayerPrefs::GetInt("PlayerConnectionAttemps", 0); }

// --- missions and lifetime counters ------------------------------------------------------

void GameData::SaveMissionDone(int numMission, bool done) { PlayerPrefs::SetInt(Indexed("Mission", numMission), done ? 1 : 0); }
// Stored as the integers 1 and 0, not as SaveBool's words, so this pair has to stay on GetInt and
// SetInt. A number other than 1 reads as not done.
bool GameData::LoadMissionDone(int numMission) { return PlayerPrefs::GetInt(Indexed("Mission", numMission), 0) == 1; }
// The distance, police hit, full multiply, impulse and shield totals use the keys listed in
// kMissionTotalKeys. SaveMissionsAttributes therefore replaces whatever these savers stored with
// the mission system's own numbers.
void GameData::SaveTotalDistance(int dist) { PlayerPrefs::SetInt("TOTAL_DISTANCE", dist); }
int GameData::LoadTotalDistance() { return PlayerPrefs::GetInt("TOTAL_DISTANCE", 0); }
void GameData::SaveTotalPoliceHits(int hits) { PlayerPrefs::SetInt("TOTAL_POLICE_HIT", hits); }
int GameData::LoadTotalPoliceHits() { return PlayerPrefs::GetInt("TOTAL_POLICE_HIT", 0); }
void GameData::SaveTotalFullMultiplys(int amount) { PlayerPrefs::SetInt("USE_FULLMULTIPLY", amount); }
int GameData::LoadTotalFullMultiplys() { return PlayerPrefs::GetInt("USE_FULLMULTIPLY", 0); }
void GameData::SaveTotalImpulses(int amount) { PlayerPrefs::SetInt("USE_IMPULSE", amount); }
int GameData::LoadTotalImpulses() { return PlayerPrefs::GetInt("USE_IMPULSE", 0); }
void GameData::SaveTotalShields(int amount) { PlayerPrefs::SetInt("USE_SHIELD", amount); }
int GameData::LoadTotalShields() { return PlayerPrefs::GetInt("USE_SHIELD", 0); }
void GameData::SaveTotalMagicBoxes(int amount) { PlayerPrefs::SetInt("USE_MAGIC_BOX", amount); }
int GameData::LoadTotalMagicBoxes() { return PlayerPrefs::GetInt("USE_MAGIC_BOX", 0); }
// The key is used as given, so passing "TOTAL_DISTANCE" writes the same value that
// SaveTotalDistance does.
void GameData::SaveMultipleRacesMissionProgress(const std::string& missionKey, int progress) {
    PlayerPrefs::SetInt(missionKey, progress);
}

// --- daily mission -------------------------------------------------------------------

void GameData::SaveTimeDailyMission(std::int64_t time) { SaveTime("DailyMissionTime", time); }
// -1 stands for no time saved, and unreadable text gives it too. Callers must test for it before
// reckoning with the ticks.
std::int64_t GameData::LoadTimeDailyMission() { return LoadTime("DailyMissionTime", -1); }
void GameData::SaveDailyMissionReward(int i) { PlayerPrefs::SetInt("DailyMissionReward", i); }
int GameData::LoadDailyMissionReward() { return PlayerPrefs::GetInt("DailyMissionReward", 0); }
void GameData::SaveDailyMissionRewardDone(bool isDone) { SaveBool("DailyMissionRewardDone", isDone); }
bool GameData::LoadDailyMissionRewardDone() { return LoadBool("DailyMissionRewardDone", false); }

// Saving a symbol does not touch its SymbolDone flag, which is a key of its own. A symbol never
// saved loads as "0", not as empty text.
void GameData::SaveDailyMissionSymbol1(const std::string& version) { PlayerPrefs::SetString("DailyMissionSymbol1", version); }
void GameData::SaveDailyMissionSymbol2(const std::string& version) { PlayerPrefs::SetString("DailyMissionSymbol2", version); }
void GameData::SaveDailyMissionSymbol3(const std::string& version) { PlayerPrefs::SetString("DailyMissionSymbol3", version); }
void GameData::SaveDailyMissionSymbol4(const std::string& version) { PlayerPrefs::SetString("DailyMissionSymbol4", version); }
std::string GameData::LoadDailyMissionSymbol1() { return PlayerPrefs::GetString("DailyMissionSymbol1", "0"); }
std::string GameData::LoadDailyMissionSymbol2() { return PlayerPrefs::GetString("DailyMissionSymbol2", "0"); }
std::string GameData::LoadDailyMissionSymbol3() { return PlayerPrefs::GetString("DailyMissionSymbol3", "0"); }
std::string GameData::LoadDailyMissionSymbol4() { return PlayerPrefs::GetString("DailyMissionSymbol4", "0"); }

void GameData::SaveDailyMissionSymbolDone1(bool isDone) { SaveBool("DailyMissionSymbolDone1", isDone); }
void GameData::SaveDailyMissionSymbolDone2(bool isDone) { SaveBool("DailyMissionSymbolDone2", isDone); }
void GameData::SaveDailyMissionSymbolDone3(bool isDone) { SaveBool("DailyMissionSymbolDone3", isDone); }
void GameData::SaveDailyMissionSymbolDone4(bool isDone) { SaveBool("DailyMissionSymbolDone4", isDone); }
bool GameData::LoadDailyMissionSymbolDone1() { return LoadBool("DailyMissionSymbolDone1", false); }
bool GameData::LoadDailyMissionSymbolDone2() { return LoadBool("DailyMissionSymbolDone2", false); }
bool GameData::LoadDailyMissionSymbolDone3() { return LoadBool("DailyMissionSymbolDone3", false); }
bool GameData::LoadDailyMissionSymbolDone4() { return LoadBool("DailyMissionSymbolDone4", false); }

// --- weekly collect mission ------------------------------------------------------------

void GameData::SaveCollectMission(int i) { PlayerPrefs::SetInt("CollectMission", i); }
int GameData::LoadCollectMission() { return PlayerPrefs::GetInt("CollectMission", 0); }

// Unlike SaveCollectMission, this flushes on each call, so calling it often costs a
// PlayerPrefs::Save every time.
void GameData::SaveCollectAmount(int i) {
    PlayerPrefs::SetInt("CollectAmount", i);
    SaveToDisk();
}
int GameData::LoadCollectAmount() { return PlayerPrefs::GetInt("CollectAmount", 0); }

void GameData::SaveTimeCollectMission(std::int64_t time) { SaveTime("CollectMissionTime", time); }
std::int64_t GameData::LoadTimeCollectMission() { return LoadTime("CollectMissionTime", -1); }
void GameData::SaveCollectMissionRewardDone(bool isDone) { SaveBool("CollectMissionRewardDone", isDone); }
bool GameData::LoadCollectMissionRewardDone() { return LoadBool("CollectMissionRewardDone", false); }

// Stored 1-based: the first collect mission's flag is "CollectMission1Succeed".
void GameData::SaveCollectMissionSucceed(int missionIndex, bool isDone) {
    SaveBool(Indexed("CollectMission", missionIndex + 1) + "Succeed", isDone);
}
// Has to build the same key as the saver: index 2 reads "CollectMission3Succeed". The number and
// suffix keep these flags apart from the plain "CollectMission" value.
bool GameData::LoadCollectMissionSucceed(int missionIndex) {
    return LoadBool(Indexed("CollectMission", missionIndex + 1) + "Succeed", false);
}

// --- free box, store banner, social rewards, news ------------------------------------------

void GameData::SaveFreeBoxCount(int i) { PlayerPrefs::SetInt("FreeBoxCount", i); }
int GameData::LoadFreeBoxCount() { return PlayerPrefs::GetInt("FreeBoxCount", 0); }
// Reads the clock itself, where the mission times are handed in by the caller. A time never saved
// loads as 0, not -1, so the time elapsed since then comes out as the whole current tick count.
void GameData::SaveFreeBoxUsedTime() { SaveTime("FreeBoxUsedTime", engine::Clock::UtcNowTicks()); }
std::int64_t GameData::LoadFreeBoxUsedTime() { return LoadTime("FreeBoxUsedTime", 0); }
void GameData::SaveFreeBoxResetTime() { SaveTime("FreeBoxResetTime", engine::Clock::UtcNowTicks()); }
std::int64_t GameData::LoadFreeBoxResetTime() { return LoadTime("FreeBoxResetTime", 0); }
void GameData::SavePack(int i) { PlayerPrefs::SetInt("Pack", i); }
int GameData::LoadPack() { return PlayerPrefs::GetInt("Pack", 0); }

// The second argument is the claimed state itself: true marks the reward as claimed, false makes
// it claimable again.
void GameData::SocialNetworkRewardClaimed(const std::string& socialNetworkName, bool enabled) {
    SaveBool(socialNetworkName + "Button", enabled);
}
bool GameData::IsSocialNetworkRewardClaimed(const std::string& socialNetworkName) {
    return LoadBool(socialNetworkName + "Button", false);
}

void GameData::SaveBundleVersion(const std::string& version) { PlayerPrefs::SetString("BundleVersion", version); }
std::string GameData::LoadBundleVersion() { return PlayerPrefs::GetString("BundleVersion", ""); }

// --- first-use state -----------------------------------------------------------------

int GameData::LoadFirstTimeUseState() { return PlayerPrefs::GetInt("IsFirstTimeUse", -1); }

// Only looks and stores nothing. The state is -1 before first use, 1 during it and 0 once it is
// over. IsFirstTimeUse and IsFirstLaunch both move it off -1, so this must be asked before either
// of them.
bool GameData::IsFirstLoad() { return LoadFirstTimeUseState() == -1 && LoadTutorial(); }

// The first call turns -1 into 1 and flushes. Later calls keep answering true until
// DisableFirstTimeUseBehaviourIfNecessary stores 0.
bool GameData::IsFirstTimeUse() {
    const int state = LoadFirstTimeUseState();
    if (state != -1) return state == 1;
    PlayerPrefs::SetInt("IsFirstTimeUse", 1);
    SaveToDisk();
    return true;
}

// Answers true at most once, because the call itself uses up the -1 state; an earlier
// IsFirstTimeUse uses it up as well. If the tutorial is already off, the state still becomes 1 but
// the answer is false.
bool GameData::IsFirstLaunch() {
    if (LoadFirstTimeUseState() != -1) return false;
    PlayerPrefs::SetInt("IsFirstTimeUse", 1);
    SaveToDisk();
    return LoadTutorial();
}

void GameData::DisableFirstTimeUseBehaviourIfNecessary() {
    // The default is 0 here, not -1, so a state never stored counts as nothing to end. Only a
    // state of 1 with the tutorial off moves on, and no method here leaves 0 again.
    if (PlayerPrefs::GetInt("IsFirstTimeUse", 0) != 1 || LoadTutorial()) return;
    PlayerPrefs::SetInt("IsFirstTimeUse", 0);
    SaveToDisk();
}

// --- values without callers ------------------------------------------------------------

void GameData::SaveNumReward(int nreward) { PlayerPrefs::SetInt("NumReward", nreward); }
int GameData::LoadNumReward() { return PlayerPrefs::GetInt("NumReward", 0); }
void GameData::SaveTimeDailyReward() { SaveTime("DailyRewardTime", engine::Clock::UtcNowTicks()); }
std::int64_t GameData::LoadTimeDailyReward() { return LoadTime("DailyRewardTime", -1); }
void GameData::SaveTimeCrossPromotion() { SaveTime("LastCrossPromotionTime", engine::Clock::UtcNowTicks()); }
std::int64_t GameData::LoadTimeCrossPromotion() { return LoadTime("LastCrossPromotionTime", -1); }

// Makes an id on the first request and returns the stored one from then on; empty stored text
// counts as none. A new id is set but not flushed here.
std::string GameData::UserId() {
    std::string id = PlayerPrefs::GetString("UserId", "");
    if (id.empty()) {
        id = NewGuid();
        PlayerPrefs::SetString("UserId", id);
    }
    return id;
}

// --- memory-only values ----------------------------------------------------------------

void GameData::SaveBuyingNutsFromSaveMe(bool isBuyingNuts) { buyingNutsFromSaveMe = isBuyingNuts; }
bool GameData::LoadBuyingNutsFromSaveMe() { return buyingNutsFromSaveMe; }
void GameData::SaveShowingLeaderboard(bool isShowingLeaderboard) { showingLeaderboard = isShowingLeaderboard; }
bool GameData::LoadShowingLeaderboard() { return showingLeaderboard; }
void GameData::SavePackageToBuy(const std::string& package) { packageToBuy = package; }
std::string GameData::LoadPackageToBuy() { return packageToBuy; }

// --- flush and end of run ------------------------------------------------------------------

void GameData::SaveToDisk() { PlayerPrefs::Save(); }

// Adds the run's coins and bills to the saved balances, so a second call for the same run would
// pay them twice. Nothing here calls SaveToDisk; that is left to the caller.
void GameData::SaveRace() {
    const GameAttribute* run = GameAttribute::Instance();
    if (!run) {
        engine::Log::Warn("no run values to save: the race had no GameSingleton");
        return;
    }

    const int coins = SaturatedSum(LoadCoin(), run->coin);
    const int bills = LoadBill();
    SaveCoin(coins);
    // Only a gain is logged, with the balance after it: 25 coins on top of 100 send "Gameplay+25"
    // and "125".
    if (run->coin > 0)
        Orvane::Bridge::logEventGoogleAnalytics("CoinsBalanceChange", "Gameplay+" + std::to_string(run->coin),
                                               std::to_string(coins));
    SaveBill(SaturatedSum(bills, run->bill));
    // Has to come before the record check, which returns early; placed after it, the mission
    // totals would be stored only for runs that set a record.
    SaveMissionsAttributes();

    // A distance that only ties the best once truncated still counts as a record.
    if (!(run->distance > static_cast<float>(LoadHighScore()))) return;
    // With a best of 1000, a distance of 1000.6 passes the check and is stored as 1000 again. A
    // distance that is not a number fails the comparison and has already returned.
    SaveHighScore(SaturatedCount(run->distance));
    // Reads the best back after saving it, so the leaderboard gets the whole number just stored. A
    // player who is not authenticated skips the report but still gets the event below.
    if (AppEventHandler::IsPlayerGameCenterAuthenticated())
        Orvane::Bridge::reportScore(static_cast<std::int64_t>(LoadHighScore()),
                                    AppEventHandlerData::Instance()->LeaderboardId());
    // Raised last, so a handler that reads the best score, the balances or the mission totals sees
    // this run included.
    OnNewHighScoreAchieved.Raise();
}

// Replaces the stored totals and does not add to them, so a repeated call without new progress
// changes nothing. Without a Missions instance the stored totals stay as they were.
void GameData::SaveMissionsAttributes() {
    const Missions* missions = Missions::Instance();
    if (!missions) return;
    for (const char* key : kMissionTotalKeys)
        PlayerPrefs::SetInt(key, SaturatedCount(missions->GetMultipleRacesMissionProgress(key)));
}

int GameData::SaturatedSum(int a, int b) {
    int sum = 0;
    // The builtin returns true on overflow. That needs two operands of the same sign, so the sign
    // of b alone tells which limit to use: 2147483000 plus 1000 gives 2147483647.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Drops the fraction towards zero, so 12.9 gives 12 and -0.5 gives 0. The checks must run before
// the cast, because converting a NaN or an out-of-range float to int is undefined.
int GameData::SaturatedCount(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float past int; every float below it converts exactly when truncated.
    constexpr float kPastInt = 2147483648.0f;
    if (value >= kPastInt) return std::numeric_limits<int>::max();
    // Strictly less, unlike the upper test: -2^31 is itself a valid int and converts, while +2^31
    // is already one too many.
    if (value < -kPastInt) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A counter never saved starts from 0, so the first call stores 1; one at int's maximum stays
// there.
void GameData::CountOneMore(const std::string& key) { PlayerPrefs::SetInt(key, SaturatedSum(PlayerPrefs::GetInt(key, 0), 1)); }
