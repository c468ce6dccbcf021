#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

namespace engine {
class LanguageSource;
}

// The mission system: an endless ladder of missions, three at a time, read from the first
// terms of the language source (description "KEY,amount"). The current group is checked
// every frame; a finished group raises the score-multiplier level by one. The group and the
// level are not saved: they are found again at launch, one group a frame, from the saved
// done flags.
class Missions : public engine::Behaviour {
    BV_COMPONENT(Missions)
public:
    struct MissionData {
        MissionData(std::string key, int amount) : key(std::move(key)), amount(amount) {}
        std::string key;
        int amount = 0;
    };

    static Missions* instance;
    static Missions* Instance() { return instance; }

    std::vector<MissionData> missions;
    int missionGroup = 0;
    int missionGroupRace = 0;
    int nMissionsInGroup = 3;
    int maxMissionGroup = 0;
    int scoreMultiply = 1;  // 1 + mission groups completed since launch
    // Per-race counters, all 0 at creation and at every race start.
    std::map<std::string, float> oneRaceMissionsProgress;
    // Multi-race counters, loaded from the saved integers of the same names.
    std::map<std::string, float> missionsProgress;
    std::vector<std::string> oneActionMissions{"NITRO", "SHIELD", "MULT_SCORE", "USE_CAR"};
    std::shared_ptr<engine::LanguageSource> source;
    engine::Event<int> OnMissionCompleted;
    engine::Event<> OnMissionGroupCompleted;

    int GetScoreMultiplyReward() const { return scoreMultiply; }
    // The scene's level; 1, the level of a new player, when the scene has no mission system.
    static int ScoreMultiplyRewardOrFirst() { return instance ? instance->GetScoreMultiplyReward() : 1; }
    int GetMissionGroup() const { return missionGroup; }
    void SetMissionGroupRace(int n) { missionGroupRace = n; }
    int GetMissionGroupRace() const { return missionGroupRace; }
    int GetFirstMissionInGroup() const { return missionGroup * nMissionsInGroup; }
    int GetNumMissionsInGroup() const { return nMissionsInGroup; }
    bool AllMissionsDone() const { return missionGroup >= maxMissionGroup; }
    // The id of the term at position i of the language source: mission i's text.
    std::string GetKey(int i);
    // The cached source, fetched on first use; every mission text is translated through it.
    std::shared_ptr<engine::LanguageSource> GetLanguageSource();
    // The current-language text of a term through that source; the term itself without missions.
    static std::string TermText(std::string_view term);
    int GetMissionObjective(int i) const;
    // The counter of mission i's key, truncated; 0 for a key without a counter.
    float GetMissionProgress(int i) const;
    // Both true for a mission not imported.
    bool IsOneRaceMission(int i) const;
    bool IsOneActionMission(int i) const;
    static bool IsMissionDone(int i);
    // Whether a not-done mission of the current group has the key.
    bool IsMissionKeyActive(const std::string& key) const;
    // One of the six multi-race keys; 0 for any other.
    float GetMultipleRacesMissionProgress(const std::string& missionKey) const;
    float PoliceHits() const;
    int TotalMagicBoxesObtained() const { return static_cast<int>(GetMultipleRacesMissionProgress("USE_MAGIC_BOX")); }
    void ResetMissionAttributes();
    void ResetMissions();

    void AddDistance(float distance);
    void AddCoins(float coins);
    void AddBills(float bills);
    void OnPoliceHit();
    void OnPlayerJumpsRamp();
    void OnPlayerUsesSaveMe();
    // The lifetime feeds the shop gates on IsMissionKeyActive.
    void OnPlayerUsesFullMultiply() { missionsProgress["USE_FULLMULTIPLY"] += 1.0f; }
    void OnPlayerGetsMagicBox() { missionsProgress["USE_MAGIC_BOX"] += 1.0f; }
    void OnPlayerUsesImpulse() { missionsProgress["USE_IMPULSE"] += 1.0f; }
    void OnPlayerUsesShield() { missionsProgress["USE_SHIELD"] += 1.0f; }

    // The missions a source's terms describe, in term order; terms that are not missions
    // are skipped (a warning for an amount that is not a whole number).
    static std::vector<MissionData> Import(const engine::LanguageSource& source);
    // The mission a description holds, if it is one ("KEY,amount").
    struct ParsedDescription {
        bool isMission = false;
        bool amountBroken = false;  // two parts, the second no 32-bit whole number
        std::string key;
        int amount = 0;
    };
    static ParsedDescription ParseDescription(const std::string& description);
    static bool IsOneRaceKey(const std::string& key);
    static bool IsMultipleRacesKey(const std::string& key);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadMultipleRacesProgress();
    void CheckMissions();
    // Mission i has just been found not done: whatever completes it now is saved.
    void CheckMission(int i);
    bool UpgradeReached(const std::string& key, int amount) const;
    void CompleteGroup();
    const MissionData* MissionAt(int i) const;
    const float* CounterOf(const std::string& key) const;
};
