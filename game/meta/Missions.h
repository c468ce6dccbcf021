#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class LanguageSource;
}

// The mission system: groups of three missions, their counters and the score-multiplier
// level. Grown so far: the counters the run feeds and the level it reads; the mission
// list, the group checks and the rewards are built on these.
class Missions : public engine::Behaviour {
    BV_COMPONENT(Missions)
public:
    static Missions* instance;
    static Missions* Instance() { return instance; }

    int missionGroup = 0;
    int missionGroupRace = 0;
    int scoreMultiply = 1;  // 1 + mission groups completed since launch
    // Per-race counters, all 0 at creation and at every race start.
    std::map<std::string, float> oneRaceMissionsProgress;
    // Multi-race counters, loaded from the saved integers of the same names.
    std::map<std::string, float> missionsProgress;

    int GetScoreMultiplyReward() const { return scoreMultiply; }
    // The scene's level; 1, the level of a new player, when the scene has no mission system.
    static int ScoreMultiplyRewardOrFirst() { return instance ? instance->GetScoreMultiplyReward() : 1; }
    int GetMissionGroup() const { return missionGroup; }
    void SetMissionGroupRace(int n) { missionGroupRace = n; }
    void ResetMissionAttributes();

    void AddDistance(float distance);
    void AddCoins(float coins);
    void AddBills(float bills);
    void OnPoliceHit();
    void OnPlayerJumpsRamp();
    void OnPlayerUsesSaveMe();
    float PoliceHits() const;
    // The lifetime feeds the shop gates on IsMissionKeyActive.
    void OnPlayerUsesFullMultiply() { missionsProgress["USE_FULLMULTIPLY"] += 1.0f; }
    void OnPlayerGetsMagicBox() { missionsProgress["USE_MAGIC_BOX"] += 1.0f; }
    void OnPlayerUsesImpulse() { missionsProgress["USE_IMPULSE"] += 1.0f; }
    void OnPlayerUsesShield() { missionsProgress["USE_SHIELD"] += 1.0f; }
    int TotalMagicBoxesObtained() const { return static_cast<int>(GetMultipleRacesMissionProgress("USE_MAGIC_BOX")); }
    // The first mission number of the current group: three missions a group.
    int GetFirstMissionInGroup() const { return missionGroup * 3; }
    // Whether a not-done mission of the current group has the key; none while the scene's
    // mission list is not built.
    bool IsMissionKeyActive(const std::string& key) const;
    // The source every game text is translated through (the translations' own).
    static std::shared_ptr<engine::LanguageSource> GetLanguageSource();
    // One of the six multi-race keys; 0 for any other.
    float GetMultipleRacesMissionProgress(const std::string& missionKey) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadMultipleRacesProgress();
};
