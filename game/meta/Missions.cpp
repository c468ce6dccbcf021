#include "game/meta/Missions.h"

#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"

namespace {

const char* const kOneRaceKeys[] = {"DISTANCE", "COIN", "BILL", "POLICE_HIT", "SAVE_ME", "RAMP"};

}  // namespace

Missions* Missions::instance = nullptr;

void Missions::Awake() {
    instance = this;
    ResetMissionAttributes();
    LoadMultipleRacesProgress();
}

void Missions::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Missions::LoadMultipleRacesProgress() {
    missionsProgress["TOTAL_DISTANCE"] = static_cast<float>(GameData::LoadTotalDistance());
    missionsProgress["TOTAL_POLICE_HIT"] = static_cast<float>(GameData::LoadTotalPoliceHits());
    missionsProgress["USE_FULLMULTIPLY"] = static_cast<float>(GameData::LoadTotalFullMultiplys());
    missionsProgress["USE_MAGIC_BOX"] = static_cast<float>(GameData::LoadTotalMagicBoxes());
    missionsProgress["USE_IMPULSE"] = static_cast<float>(GameData::LoadTotalImpulses());
    missionsProgress["USE_SHIELD"] = static_cast<float>(GameData::LoadTotalShields());
}

void Missions::ResetMissionAttributes() {
    for (const char* key : kOneRaceKeys) oneRaceMissionsProgress[key] = 0.0f;
}

void Missions::AddDistance(float distance) {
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

bool Missions::IsMissionKeyActive(const std::string&) const { return false; }

std::shared_ptr<engine::LanguageSource> Missions::GetLanguageSource() {
    return TranslationsManager::Instance()->localizationSource;
}

BV_REFLECT(Missions, engine::Behaviour)
