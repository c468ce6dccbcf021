#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The weekly collect mission: a number of collectables to gather before its deadline.
// Grown so far: the collection the pickups make; choosing a mission, its deadline and
// its reward come with the mission panels.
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

    int GetCurrentMission() const { return currentMission; }
    int GetCurrentAmount() const { return currentAmount; }
    // The goal of the current mission; only while there is one.
    int GetMissionAmount() const;
    // No current mission counts as done.
    bool IsCollectMissionDone() const;
    void Collect();

    void Awake() override;
    void OnDestroy() override;
};
