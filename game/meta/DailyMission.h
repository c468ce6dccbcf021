#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The daily mission: four digit symbols to pick up on the road before the next 03:00 local
// time, paid from a reward ladder that climbs with every completed day and falls back to its
// first step when a day is missed. The whole state lives in the preferences, so a mission
// outlasts restarts; times are engine::Clock's local ticks.
class DailyMission : public engine::Behaviour {
    BV_COMPONENT(DailyMission)
public:
    enum class RewardType { Coin = 0, Box = 1, Bill = 2 };
    struct Reward {
        BV_STRUCT(Reward)
        RewardType item = RewardType::Coin;
        int amount = 0;
    };

    static DailyMission* instance;

    std::vector<Reward> rewards;
    Reward currentReward;
    std::string symbol1 = "0";
    std::string symbol2 = "0";
    std::string symbol3 = "0";
    std::string symbol4 = "0";
    bool symbolDone1 = false;
    bool symbolDone2 = false;
    bool symbolDone3 = false;
    bool symbolDone4 = false;
    std::int64_t missionTimeOut = -1;  // local wall-clock ticks

    // The local time is strictly later than the deadline.
    bool ExeededTimeDailyMission() const;
    bool IsSymbolInMission(const std::string& symbol) const;
    // At least one slot holds the symbol and every slot holding it is collected.
    bool IsSymbolCompleted(const std::string& symbol) const;
    // Collects the first slot holding the symbol that is not yet collected (saved at once).
    void CompleteSymbol(const std::string& symbol);
    bool IsDailyMissionDone() const;
    // The saved symbols and their collected flags.
    static std::string GetSymbol1();
    static std::string GetSymbol2();
    static std::string GetSymbol3();
    static std::string GetSymbol4();
    static bool GetSymbolDone1();
    static bool GetSymbolDone2();
    static bool GetSymbolDone3();
    static bool GetSymbolDone4();
    // Set, saved and flushed.
    void SetSymbolDone1(bool done);
    void SetSymbolDone2(bool done);
    void SetSymbolDone3(bool done);
    void SetSymbolDone4(bool done);
    // The saved "DailyMissionRewardDone".
    static bool IsDailyMissionRewardDone();
    const Reward& GetReward() const { return currentReward; }
    // Pays the current reward: the paid flag and the credit reach the disk in one flush, so a
    // kill anywhere pays once. A past deadline then renews the mission at once.
    void GiveReward();
    // A past deadline renews the mission, unless it is done and unpaid: then only GiveReward does.
    void CheckTimeDailyMission();
    // Only when every symbol is collected or the deadline has passed: the next deadline, the
    // ladder's step, four new symbols, the reward not yet paid.
    void NewMission();
    // Zero once the deadline has passed; ticks.
    std::int64_t GetTimeLeft() const;
    // "HH:MM:SS".
    std::string GetTimeLeftStr() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    struct Slot {
        const std::string& symbol;
        bool& done;
    };
    std::array<Slot, 4> Slots();
    std::array<Slot, 4> Slots() const;
    void SaveSymbolDone(int slot, bool done);
    // NewMission without its guard.
    void StartNewMission();
    bool SymbolsValid() const;
    bool DoneAndUnpaid() const;
    // A deadline further ahead than a day means the clock went back: it counts from now.
    void RederiveDeadlineIfAhead();
    // The saved ladder step, clamped to the ladder.
    int StoredStep() const;
};
