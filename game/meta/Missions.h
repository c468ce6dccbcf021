#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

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
    // One of the six multi-race keys; 0 for any other.
    float GetMultipleRacesMissionProgress(const std::string& missionKey) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadMultipleRacesProgress();
};
