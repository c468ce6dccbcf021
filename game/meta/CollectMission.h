#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The weekly collect mission: a number of collectables to gather before its deadline.
// Grown so far: the saved state, the collection the pickups make and the renewal of an
// expired mission; its reward comes with the mission panels.
class CollectMission : public engine::Behaviour {
    BV_COMPONENT(CollectMission)
public:
    struct Mission {
        BV_STRUCT(Mission)
        int amount = 0;  // the goal
    };

    static CollectMission* instance;

    std::vector<Mission> missions;
    int currentMission = -1;  // -1: no mission
    int currentAmount = 0;
    std::int64_t missionTimeOut = -1;  // local wall-clock ticks

    int GetCurrentMission() const { return currentMission; }
    int GetCurrentAmount() const { return currentAmount; }
    // The goal of the current mission; only while there is one.
    int GetMissionAmount() const;
    // No current mission counts as done.
    bool IsCollectMissionDone() const;
    void Collect();
    // The local time is strictly later than the deadline.
    bool ExeededTimeCollectMission() const;
    // A mission past its deadline is replaced by a new one.
    void CheckTimeCollectMission();
    // Only when the mission is done or its deadline has passed: the next mission of the
    // list (the last one repeats) for seven days, nothing collected, the reward not paid.
    void NewMission();

    void Awake() override;
    void OnDestroy() override;
};
