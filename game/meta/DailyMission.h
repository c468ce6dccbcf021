#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The daily mission: four digit symbols to pick up on the road before the deadline.
// Grown so far: the state as saved and the symbol tests and collection the pickups use;
// the renewal of an expired mission, the reward marked paid; the reward ladder comes with
// the mission panels.
class DailyMission : public engine::Behaviour {
    BV_COMPONENT(DailyMission)
public:
    static DailyMission* instance;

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
    // Collects the first slot holding the symbol that is not yet collected.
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
    // The saved "DailyMissionRewardDone".
    static bool IsDailyMissionRewardDone();
    // Marks the reward paid (saved at once) and shows it on the reward overlay; the callers
    // pay only a done mission whose reward is not paid yet.
    void GiveReward();
    // A mission past its deadline is replaced by a new one.
    void CheckTimeDailyMission();
    // Only when every symbol is collected or the deadline has passed: four new symbols
    // until the next 03:00 local time, none collected, the reward not yet paid.
    void NewMission();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Slot {
        const std::string& symbol;
        bool& done;
    };
    std::array<Slot, 4> Slots();
    std::array<Slot, 4> Slots() const;
};
