#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The weekly collect mission: a number of themed collectables to gather within seven days,
// paid in coins, impulses, shields or bills; the sequence advances each week and its last
// mission repeats. The whole state lives in the preferences; times are engine::Clock's
// local ticks.
class CollectMission : public engine::Behaviour {
    BV_COMPONENT(CollectMission)
public:
    enum class RewardType { Coin = 0, Impulse = 1, Shield = 2, Bill = 3 };
    struct Reward {
        BV_STRUCT(Reward)
        RewardType item = RewardType::Coin;
        int amount = 0;
    };
    struct Mission {
        BV_STRUCT(Mission)
        int amount = 0;  // the goal
        Reward reward;
    };

    static CollectMission* instance;

    std::vector<Mission> missions;
    int currentMission = -1;  // -1: no mission
    int currentAmount = 0;
    std::int64_t missionTimeOut = -1;  // local wall-clock ticks

    int GetCurrentMission() const { return currentMission; }
    int GetCurrentAmount() const { return currentAmount; }
    // The goal of the current mission; 0 while there is none.
    int GetMissionAmount() const;
    // The current mission's reward; a zero reward while there is none.
    Reward GetReward() const;
    // No current mission counts as done.
    bool IsCollectMissionDone() const;
    static bool IsCollectMissionRewardDone();
    static bool IsMissionSucceed(int n);
    void Collect();
    // The local time is strictly later than the deadline.
    bool ExeededTimeCollectMission() const;
    // A past deadline renews the mission, unless it is done and unpaid: then only GiveReward does.
    void CheckTimeCollectMission();
    // Only when the mission is done or its deadline has passed: the next mission of the
    // list (the last one repeats) for seven days, nothing collected, the reward not paid.
    void NewMission();
    // No mission; nothing collected; every mission's succeed flag cleared.
    void Reset();
    // Pays the current reward: the paid flag and the credit reach the disk in one flush.
    void GiveReward();
    // Zero once the deadline has passed; ticks.
    std::int64_t GetTimeLeft() const;
    // The days left, rounded up, a space and the translated word for days.
    std::string GetTimeLeftStr() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    bool DoneAndUnpaid() const;
    // A deadline further ahead than a week means the clock went back: it counts from now.
    void RederiveDeadlineIfAhead();
};
