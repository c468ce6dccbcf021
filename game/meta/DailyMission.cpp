#include "game/meta/DailyMission.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/MissionDeadline.h"
#include "game/ui/GUIController.h"

DailyMission* DailyMission::instance = nullptr;

void DailyMission::Awake() {
    instance = this;
    symbol1 = GameData::LoadDailyMissionSymbol1();
    symbol2 = GameData::LoadDailyMissionSymbol2();
    symbol3 = GameData::LoadDailyMissionSymbol3();
    symbol4 = GameData::LoadDailyMissionSymbol4();
    symbolDone1 = GameData::LoadDailyMissionSymbolDone1();
    symbolDone2 = GameData::LoadDailyMissionSymbolDone2();
    symbolDone3 = GameData::LoadDailyMissionSymbolDone3();
    symbolDone4 = GameData::LoadDailyMissionSymbolDone4();
    missionTimeOut = GameData::LoadTimeDailyMission();
}

void DailyMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::array<DailyMission::Slot, 4> DailyMission::Slots() {
    return {Slot{symbol1, symbolDone1}, Slot{symbol2, symbolDone2}, Slot{symbol3, symbolDone3},
            Slot{symbol4, symbolDone4}};
}

std::array<DailyMission::Slot, 4> DailyMission::Slots() const { return const_cast<DailyMission*>(this)->Slots(); }

bool DailyMission::ExeededTimeDailyMission() const { return engine::Clock::LocalNowTicks() > missionTimeOut; }

bool DailyMission::IsSymbolInMission(const std::string& symbol) const {
    for (const Slot& slot : Slots())
        if (slot.symbol == symbol) return true;
    return false;
}

bool DailyMission::IsSymbolCompleted(const std::string& symbol) const {
    bool matched = false;
    for (const Slot& slot : Slots()) {
        if (slot.symbol != symbol) continue;
        if (!slot.done) return false;
        matched = true;
    }
    return matched;
}

bool DailyMission::IsDailyMissionDone() const {
    for (const Slot& slot : Slots())
        if (!slot.done) return false;
    return true;
}

void DailyMission::CompleteSymbol(const std::string& symbol) {
    for (Slot& slot : Slots()) {
        if (slot.symbol != symbol || slot.done) continue;
        slot.done = true;
        GUIController* gui = GUIController::Instance();
        if (!gui) return;
        if (IsDailyMissionDone())
            gui->ShowRewardHud(true, false, false);
        else
            gui->ShowSymbolsHud();
        return;
    }
}

std::string DailyMission::GetSymbol1() { return GameData::LoadDailyMissionSymbol1(); }
std::string DailyMission::GetSymbol2() { return GameData::LoadDailyMissionSymbol2(); }
std::string DailyMission::GetSymbol3() { return GameData::LoadDailyMissionSymbol3(); }
std::string DailyMission::GetSymbol4() { return GameData::LoadDailyMissionSymbol4(); }
bool DailyMission::GetSymbolDone1() { return GameData::LoadDailyMissionSymbolDone1(); }
bool DailyMission::GetSymbolDone2() { return GameData::LoadDailyMissionSymbolDone2(); }
bool DailyMission::GetSymbolDone3() { return GameData::LoadDailyMissionSymbolDone3(); }
bool DailyMission::GetSymbolDone4() { return GameData::LoadDailyMissionSymbolDone4(); }

bool DailyMission::IsDailyMissionRewardDone() { return GameData::LoadDailyMissionRewardDone(); }

void DailyMission::GiveReward() {
    if (GUIController* gui = GUIController::Instance()) gui->OpenPanelReward(GUIController::RewardType::DailyMission);
    GameData::SaveDailyMissionRewardDone(true);
    GameData::SaveToDisk();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
}

void DailyMission::CheckTimeDailyMission() {
    if (ExeededTimeDailyMission()) NewMission();
}

void DailyMission::NewMission() {
    if (!IsDailyMissionDone() && !ExeededTimeDailyMission()) return;
    const std::int64_t now = engine::Clock::LocalNowTicks();
    const bool pastRollover = now % engine::Clock::TicksPerDay >= 3 * engine::Clock::TicksPerHour;
    missionTimeOut = MissionDeadlineAt(now, pastRollover ? 1 : 0);
    GameData::SaveTimeDailyMission(missionTimeOut);
    for (std::string* symbol : {&symbol1, &symbol2, &symbol3, &symbol4})
        *symbol = std::to_string(engine::Random::Range(0, 10));
    symbolDone1 = symbolDone2 = symbolDone3 = symbolDone4 = false;
    GameData::SaveDailyMissionSymbol1(symbol1);
    GameData::SaveDailyMissionSymbol2(symbol2);
    GameData::SaveDailyMissionSymbol3(symbol3);
    GameData::SaveDailyMissionSymbol4(symbol4);
    GameData::SaveDailyMissionSymbolDone1(false);
    GameData::SaveDailyMissionSymbolDone2(false);
    GameData::SaveDailyMissionSymbolDone3(false);
    GameData::SaveDailyMissionSymbolDone4(false);
    GameData::SaveDailyMissionRewardDone(false);
    GameData::SaveToDisk();
}

BV_REFLECT(DailyMission, engine::Behaviour)
