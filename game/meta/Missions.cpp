/*
 * Imports missions from the language source, counts what the player does, and moves through the
 * missions group by group. Gameplay calls add to two maps of counters, one per race and one across
 * races; Update then compares the current group's counters, upgrades or selected car with the
 * objectives and saves a done flag for each mission met. Once every mission of the group is found
 * done, CompleteGroup advances the group, raises the score multiplier and tells the interface.
 * Start must have imported the missions before any group can be checked, since until then
 * AllMissionsDone holds.
 */
#include "game/meta/Missions.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TranslationsManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

namespace {

// These two lists decide which counter map a key belongs to and when it is tested. No key is in
// both, and a key in neither, such as USE_CAR, has no counter.
constexpr std::string_view kOneRaceKeys[] = {"DISTANCE", "COIN", "BILL", "POLICE_HIT", "SAVE_ME", "RAMP"};
constexpr std::string_view kMultipleRacesKeys[] = {"TOTAL_DISTANCE", "TOTAL_POLICE_HIT", "USE_FULLMULTIPLY",
                                                   "USE_MAGIC_BOX",  "USE_IMPULSE",      "USE_SHIELD"};

template <std::size_t N>
bool Contains(const std::string_view (&keys)[N], std::string_view key) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A 32-bit whole number with an optional sign, white space around it allowed.
bool ParseInt32(std::string_view text, int& out) {
    text = Trim(text);
    // from_chars accepts a minus sign but not a plus, so a plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end test refuses trailing text such as "12x"; a number too large for an int comes back
    // as an error.
    return error == std::errc{} && end == text.data() + text.size();
}

bool RaceIsOn() {
    const GameController* run = GameController::Instance();
    return run && run->IsPlaying();
}

}  // namespace

Missions* Missions::instance = nullptr;

bool Missions::IsOneRaceKey(const std::string& key) { return Contains(kOneRaceKeys, key); }

bool Missions::IsMultipleRacesKey(const std::string& key) { return Contains(kMultipleRacesKeys, key); }

// The counters are filled here already, so they can be read and added to before Start has imported
// the missions.
void Missions::Awake() {
    instance = this;
    ResetMissionAttributes();
    LoadMultipleRacesProgress();
}

void Missions::OnDestroy() {
    // A newer instance that has taken over the pointer is left in place.
    if (instance == this) instance = nullptr;
}

void Missions::Start() {
    const std::shared_ptr<engine::LanguageSource> terms = GetLanguageSource();
    missions = terms ? Import(*terms) : std::vector<MissionData>{};
    // Whole division drops an incomplete last group: 10 missions in groups of 3 give 3 groups, and
    // mission 9 never becomes current. The group size must not be zero.
    maxMissionGroup = static_cast<int>(missions.size()) / nMissionsInGroup;
    LoadMultipleRacesProgress();
    ResetMissionAttributes();
}

Missions::ParsedDescription Missions::ParseDescription(const std::string& description) {
    ParsedDescription parsed;
    const auto comma = description.find(',');
    // Exactly one comma is required. "COIN,500" gives key COIN and amount 500, "COIN,many" only
    // sets amountBroken, and ordinary text with no comma or several is passed over without a
    // warning.
    if (comma == std::string::npos || description.find(',', comma + 1) != std::string::npos) return parsed;
    if (!ParseInt32(std::string_view(description).substr(comma + 1), parsed.amount)) {
        parsed.amountBroken = true;
        return parsed;
    }
    parsed.isMission = true;
    parsed.key = description.substr(0, comma);
    return parsed;
}

std::vector<Missions::MissionData> Missions::Import(const engine::LanguageSource& source) {
    std::vector<MissionData> imported;
    for (const engine::TermData& term : source.terms()) {
        ParsedDescription parsed = ParseDescription(term.description);
        if (parsed.amountBroken)
            engine::Log::Warn("Missions: term '{}' does not parse as a mission ('{}')", term.term, term.description);
        // Skipped terms leave no gap, so a mission's index equals its term's index only while the
        // missions are the first terms. GetKey relies on this, as it indexes the terms directly.
        if (parsed.isMission) imported.emplace_back(std::move(parsed.key), parsed.amount);
    }
    return imported;
}

std::shared_ptr<engine::LanguageSource> Missions::GetLanguageSource() {
    // A world without a data root (engine tests of the run) has no terms: no missions then.
    if (!source && !engine::Resources::root().empty()) source = TranslationsManager::Instance()->localizationSource;
    return source;
}

std::string Missions::TermText(std::string_view term) {
    const auto source = instance ? instance->GetLanguageSource() : nullptr;
    return source ? source->GetTranslation(term, engine::LocalizationManager::CurrentLanguage()) : std::string(term);
}

std::string Missions::GetKey(int i) {
    const std::shared_ptr<engine::LanguageSource> languageSource = GetLanguageSource();
    if (!languageSource) return {};
    const auto& terms = languageSource->terms();
    if (i < 0 || i >= static_cast<int>(terms.size())) return {};
    return terms[static_cast<std::size_t>(i)].term;
}

const Missions::MissionData* Missions::MissionAt(int i) const {
    if (i < 0 || i >= static_cast<int>(missions.size())) return nullptr;
    return &missions[static_cast<std::size_t>(i)];
}

const float* Missions::CounterOf(const std::string& key) const {
    // Null means the key has no counter, which callers must tell apart from a counter at zero. The
    // pointer leads into the map and stays valid while other keys are added.
    if (const auto it = oneRaceMissionsProgress.find(key); it != oneRaceMissionsProgress.end()) return &it->second;
    if (const auto it = missionsProgress.find(key); it != missionsProgress.end()) return &it->second;
    return nullptr;
}

int Missions::GetMissionObjective(int i) const {
    const MissionData* mission = MissionAt(i);
    return mission ? mission->amount : 0;
}

float Missions::GetMissionProgress(int i) const {
    const MissionData* mission = MissionAt(i);
    const float* counter = mission ? CounterOf(mission->key) : nullptr;
    // Truncated so that a fraction is not shown as a whole unit gained: 99.9 counts as 99.
    // CheckMission compares the untruncated counter.
    return counter ? std::trunc(*counter) : 0.0f;
}

bool Missions::IsOneRaceMission(int i) const {
    const MissionData* mission = MissionAt(i);
    return !mission || IsOneRaceKey(mission->key);
}

bool Missions::IsOneActionMission(int i) const {
    const MissionData* mission = MissionAt(i);
    if (!mission) return true;
    for (const std::string& key : oneActionMissions)
        if (key == mission->key) return true;
    return false;
}

bool Missions::IsMissionDone(int i) { return GameData::LoadMissionDone(i); }

bool Missions::IsMissionKeyActive(const std::string& key) const {
    const int first = GetFirstMissionInGroup();
    for (int i = first; i < first + nMissionsInGroup; ++i) {
        const MissionData* mission = MissionAt(i);
        if (mission && mission->key == key && !IsMissionDone(i)) return true;
    }
    return false;
}

// Assigns the saved totals over the counters in memory, so anything counted but not yet saved is
// replaced.
void Missions::LoadMultipleRacesProgress() {
    missionsProgress["TOTAL_DISTANCE"] = static_cast<float>(GameData::LoadTotalDistance());
    missionsProgress["TOTAL_POLICE_HIT"] = static_cast<float>(GameData::LoadTotalPoliceHits());
    missionsProgress["USE_FULLMULTIPLY"] = static_cast<float>(GameData::LoadTotalFullMultiplys());
    missionsProgress["USE_MAGIC_BOX"] = static_cast<float>(GameData::LoadTotalMagicBoxes());
    missionsProgress["USE_IMPULSE"] = static_cast<float>(GameData::LoadTotalImpulses());
    missionsProgress["USE_SHIELD"] = static_cast<float>(GameData::LoadTotalShields());
}

void Missions::ResetMissionAttributes() {
    for (std::string_view key : kOneRaceKeys) oneRaceMissionsProgress[std::string(key)] = 0.0f;
}

void Missions::ResetMissions() {
    // Clears the flag of each imported mission; without that, the checks would find the old groups
    // done and step through them again.
    for (int i = 0; i < static_cast<int>(missions.size()); ++i) GameData::SaveMissionDone(i, false);
    missionGroup = 0;
}

void Missions::AddDistance(float distance) {
    // One call feeds both counters, so a per-race and a lifetime distance mission can advance
    // together.
    oneRaceMissionsProgress["DISTANCE"] += distance;
    missionsProgress["TOTAL_DISTANCE"] += distance;
}

void Missions::AddCoins(float coins) { oneRaceMissionsProgress["COIN"] += coins; }

void Missions::AddBills(float bills) { oneRaceMissionsProgress["BILL"] += bills; }

void Missions::OnPoliceHit() {
    oneRaceMissionsProgress["POLICE_HIT"] += 1.0f;
    missionsProgress["TOTAL_POLICE_HIT"] += 1.0f;
}

void Missions::OnPlayerJumpsRamp() { oneRaceMissionsProgress["RAMP"] += 1.0f; }

void Missions::OnPlayerUsesSaveMe() { oneRaceMissionsProgress["SAVE_ME"] += 1.0f; }

float Missions::PoliceHits() const { return GetMultipleRacesMissionProgress("TOTAL_POLICE_HIT"); }

float Missions::GetMultipleRacesMissionProgress(const std::string& missionKey) const {
    const auto it = missionsProgress.find(missionKey);
    return it == missionsProgress.end() ? 0.0f : it->second;
}

void Missions::Update() { CheckMissions(); }

void Missions::CheckMissions() {
    const PatternSystem* track = PatternSystem::Instance();
    // Nothing is judged until the track has loaded, nor during the tutorial below. A scene without
    // a GameController is still checked, which lets missions complete outside a race.
    if (!track || !track->GetLoadingComplete() || AllMissionsDone()) return;
    if (const GameController* run = GameController::Instance(); run && run->IsDoingTutorial()) return;
    const int first = GetFirstMissionInGroup();
    const int end = std::min(first + nMissionsInGroup, static_cast<int>(missions.size()));
    bool unfinished = false;
    for (int i = first; i < end; ++i) {
        if (IsMissionDone(i)) {
            // Raised on each check for as long as the done mission's group is current, not just
            // once, so listeners must cope with repeats.
            if (!OnMissionCompleted.empty()) OnMissionCompleted.Raise(i);
            continue;
        }
        CheckMission(i);
        // Set even if CheckMission has just saved the mission as done. The group therefore
        // completes on a later check, after the event above has been raised for that mission.
        unfinished = true;
    }
    if (!unfinished) CompleteGroup();
}

void Missions::CheckMission(int i) {
    const MissionData& mission = missions[static_cast<std::size_t>(i)];
    const float* counter = CounterOf(mission.key);
    // During a race the per-race counters and the selected car are tested; outside one, the
    // upgrade levels. Multi-race counters are tested in both cases, further down.
    if (RaceIsOn()) {
        if (IsOneRaceKey(mission.key) && counter && *counter >= static_cast<float>(mission.amount))
            GameData::SaveMissionDone(i, true);
        if (mission.key == "USE_CAR") {
            const ShopCharacter* shop = ShopCharacter::Instance();
            if (shop && shop->GetSelectedCar() == mission.amount) GameData::SaveMissionDone(i, true);
        }
    } else if (UpgradeReached(mission.key, mission.amount)) {
        GameData::SaveMissionDone(i, true);
    }
    if (IsMultipleRacesKey(mission.key) && counter && *counter >= static_cast<float>(mission.amount)) {
        GameData::SaveMissionDone(i, true);
        // Reaching the objective uses up the whole counter, in memory and in the save. With 5200
        // counted against 5000, the extra 200 is dropped, and a later mission with the same key
        // starts from zero instead of completing at once.
        missionsProgress[mission.key] = 0.0f;
        GameData::SaveMultipleRacesMissionProgress(mission.key, 0);
        GameData::SaveToDisk();
    }
}

bool Missions::UpgradeReached(const std::string& key, int amount) const {
    // A pointer to member picks the level to compare, so one loop serves the three upgrade keys.
    // Any other key returns false before the catalogue is touched.
    int Purchases::VehicleData::*level = nullptr;
    if (key == "NITRO")
        level = &Purchases::VehicleData::nitroLevel;
    else if (key == "SHIELD")
        level = &Purchases::VehicleData::shieldLevel;
    else if (key == "MULT_SCORE")
        level = &Purchases::VehicleData::scoreMultiplierLevel;
    else
        return false;
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    if (!catalogue) return false;
    for (const Purchases::VehicleData& vehicle : catalogue->Vehicles())
        if (vehicle.IsUnlocked() && vehicle.*level >= amount) return true;
    return false;
}

void Missions::CompleteGroup() {
    ++scoreMultiply;
    // Advanced before the interface is called, so whatever it reads from here already belongs to
    // the next group.
    ++missionGroup;
    GUIController* gui = GUIController::Instance();
    if (RaceIsOn()) {
        if (gui) gui->UpdateMissions();
        if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
    } else if (gui) {
        gui->StartCoroutine(gui->ChangeMissionGroup());
    }
    if (gui) {
        gui->ShowRewardHud(false, true, false);
        gui->ShowScoreReward();
    }
    // The next group starts its per-race missions from zero even in mid-race: coins collected for
    // the finished group do not count again. The event comes last, so its listeners see the new
    // group and the cleared counters.
    ResetMissionAttributes();
    if (!OnMissionGroupCompleted.empty()) OnMissionGroupCompleted.Raise();
}

BV_REFLECT(Missions, engine::Behaviour, BV_FIELD(Missions, nMissionsInGroup))
