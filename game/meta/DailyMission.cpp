/*
 * Keeps the day's four symbols, their collected flags and the deadline in fields that mirror the
 * saved preferences. Awake loads them, and Start then picks the ladder step and either keeps the
 * stored mission or replaces it. CompleteSymbol collects one slot at a time, GiveReward pays the
 * chosen step, and CheckTimeDailyMission handles an expired or misplaced deadline. Every renewal
 * ends in StartNewMission, which moves the ladder by yesterday's flags before it clears them, so
 * its order of steps matters.
 */
#include "game/meta/DailyMission.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/LoadContext.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/PrefsFlushScope.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/MissionDeadline.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

DailyMission* DailyMission::instance = nullptr;

namespace {

constexpr std::int64_t kRollover = 3 * engine::Clock::TicksPerHour;

// Used for the analytics label alone; the fallback covers an integer outside the enum, which
// CheckLoaded rejects in a ladder.
const char* RewardName(DailyMission::RewardType type) {
    switch (type) {
        case DailyMission::RewardType::Coin: return "Coin";
        case DailyMission::RewardType::Box: return "Box";
        case DailyMission::RewardType::Bill: return "Bill";
    }
    return "Unknown";
}

// The size test comes first, so an empty string never reaches symbol[0]; "10" and "-1" are refused
// by it as well.
bool IsOneDigit(const std::string& symbol) { return symbol.size() == 1 && symbol[0] >= '0' && symbol[0] <= '9'; }

// The next 03:00 after `now`: today's while it is not yet 03:00, else tomorrow's.
std::int64_t NextDeadline(std::int64_t now) {
    // The remainder is the time since local midnight: 02:59 adds 0 days, while 03:00 sharp already
    // adds 1. The result is therefore at most a day ahead, the limit RederiveDeadlineIfAhead tests
    // against.
    return MissionDeadlineAt(now, now % engine::Clock::TicksPerDay >= kRollover ? 1 : 0);
}

}  // namespace

BV_REFLECT_STRUCT(DailyMission::Reward, BV_FIELD(DailyMission::Reward, item), BV_FIELD(DailyMission::Reward, amount))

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

void DailyMission::Start() {
    // StoredStep clamps, so the index is in range; with an empty ladder currentReward keeps its
    // default amount of 0.
    if (!rewards.empty()) currentReward = rewards[static_cast<std::size_t>(StoredStep())];
    // A negative deadline means there is no mission to resume, so it is tested before the symbols.
    // A deadline that has merely passed is left alone here and is handled by
    // CheckTimeDailyMission.
    if (missionTimeOut < 0) {
        StartNewMission();
    } else if (!SymbolsValid()) {
        engine::Log::Warn("DailyMission: the saved symbols are not four digits; a new mission starts");
        StartNewMission();
    } else {
        RederiveDeadlineIfAhead();
    }
}

void DailyMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::array<DailyMission::Slot, 4> DailyMission::Slots() {
    // Each Slot holds references to the members, so writing slot.done changes symbolDone1 to
    // symbolDone4 directly. The array must not outlive this object.
    return {Slot{symbol1, symbolDone1}, Slot{symbol2, symbolDone2}, Slot{symbol3, symbolDone3},
            Slot{symbol4, symbolDone4}};
}

// The slots still carry a writable bool&, so const callers must only read through them.
std::array<DailyMission::Slot, 4> DailyMission::Slots() const { return const_cast<DailyMission*>(this)->Slots(); }

bool DailyMission::SymbolsValid() const {
    const auto slots = Slots();
    return std::all_of(slots.begin(), slots.end(), [](const Slot& slot) { return IsOneDigit(slot.symbol); });
}

int DailyMission::StoredStep() const {
    const int stored = GameData::LoadDailyMissionReward();
    if (rewards.empty()) return 0;  // refused at load; only a bare test object has none
    const int last = static_cast<int>(rewards.size()) - 1;
    // With a ladder of 7, a stored 9 reads as 6 and a stored -2 as 0. The preference itself stays
    // as it was until the next mission writes a step.
    if (stored >= 0 && stored <= last) return stored;
    engine::Log::Warn("DailyMission: the saved reward step {} is outside the ladder of {}; it reads {}", stored,
                      rewards.size(), std::clamp(stored, 0, last));
    return std::clamp(stored, 0, last);
}

// On the deadline's exact tick the mission still runs, with zero time left.
bool DailyMission::ExeededTimeDailyMission() const { return engine::Clock::LocalNowTicks() > missionTimeOut; }

bool DailyMission::IsSymbolInMission(const std::string& symbol) const {
    for (const Slot& slot : Slots())
        if (slot.symbol == symbol) return true;
    return false;
}

bool DailyMission::IsSymbolCompleted(const std::string& symbol) const {
    // With symbols 3, 3, 7, 1 and only the first collected, "3" is not complete yet. The flag
    // makes a symbol that no slot holds answer false instead of true.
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

bool DailyMission::DoneAndUnpaid() const { return IsDailyMissionDone() && !IsDailyMissionRewardDone(); }

void DailyMission::SaveSymbolDone(int slot, bool done) {
    switch (slot) {
        case 0: GameData::SaveDailyMissionSymbolDone1(done); break;
        case 1: GameData::SaveDailyMissionSymbolDone2(done); break;
        case 2: GameData::SaveDailyMissionSymbolDone3(done); break;
        // Slots count from 0 while the preferences count from 1, so slot 3 lands here.
        default: GameData::SaveDailyMissionSymbolDone4(done); break;
    }
    GameData::SaveToDisk();
}

void DailyMission::SetSymbolDone1(bool done) { SaveSymbolDone(0, symbolDone1 = done); }
void DailyMission::SetSymbolDone2(bool done) { SaveSymbolDone(1, symbolDone2 = done); }
void DailyMission::SetSymbolDone3(bool done) { SaveSymbolDone(2, symbolDone3 = done); }
void DailyMission::SetSymbolDone4(bool done) { SaveSymbolDone(3, symbolDone4 = done); }

void DailyMission::CompleteSymbol(const std::string& symbol) {
    auto slots = Slots();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Skipping collected slots and returning after the first match makes one pickup fill one
        // slot: a mission with two 3s needs two of them.
        if (slots[k].symbol != symbol || slots[k].done) continue;
        slots[k].done = true;
        // The field was set through the slot's reference; saving before the HUD is looked up keeps
        // the pickup even when there is no GUI.
        SaveSymbolDone(static_cast<int>(k), true);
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
    // A copy, because NewMission below can replace currentReward while the analytics event must
    // still report what was paid.
    const Reward reward = currentReward;
    {
        // The paid flag first: a kill before the commit pays nothing and leaves it to claim again.
        const engine::PrefsFlushScope scope;
        GameData::SaveDailyMissionRewardDone(true);
        if (ShopCharacter* shop = ShopCharacter::Instance()) {
            // A Box credits nothing here; it only selects a different panel below.
            if (reward.item == RewardType::Coin) shop->AddCoins(reward.amount, "Daily_Reward");
            if (reward.item == RewardType::Bill) shop->AddBills(reward.amount, "Daily_Reward");
        }
        GameData::SaveToDisk();
    }
    GUIController* gui = GUIController::Instance();
    if (gui) {
        gui->OpenPanelReward(reward.item == RewardType::Box ? GUIController::RewardType::Box
                                                            : GUIController::RewardType::DailyMission);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
    // This runs after the payment is committed, since a new mission clears the paid flag. Before
    // the deadline the finished mission simply stays in place.
    if (ExeededTimeDailyMission()) NewMission();
    if (gui) gui->UpdateDailyMission();
    Orvane::Bridge::logEventGoogleAnalytics("DailyMissionComplete", "Reward",
                                            fmt::format("x{}_{}", reward.amount, RewardName(reward.item)));
}

void DailyMission::CheckTimeDailyMission() {
    RederiveDeadlineIfAhead();
    // Renewing a finished but unpaid mission would clear the very flags its claim depends on.
    if (ExeededTimeDailyMission() && !DoneAndUnpaid()) NewMission();
}

void DailyMission::RederiveDeadlineIfAhead() {
    const std::int64_t now = engine::Clock::LocalNowTicks();
    // If the clock is set back two days, a deadline of tomorrow 03:00 lies over 24 hours ahead and
    // is recomputed. A passed deadline gives a negative difference and is left as it is.
    if (missionTimeOut - now <= engine::Clock::TicksPerDay) return;
    missionTimeOut = NextDeadline(now);
    GameData::SaveTimeDailyMission(missionTimeOut);
    GameData::SaveToDisk();
}

void DailyMission::NewMission() {
    if (!IsDailyMissionDone() && !ExeededTimeDailyMission()) return;
    StartNewMission();
}

void DailyMission::StartNewMission() {
    missionTimeOut = NextDeadline(engine::Clock::LocalNowTicks());
    GameData::SaveTimeDailyMission(missionTimeOut);
    GameData::SaveToDisk();

    const int last = std::max(static_cast<int>(rewards.size()) - 1, 0);
    // This reads the old collected flags, so it must precede the SetSymbolDone calls below. In a
    // ladder of 7, a finished step 2 leads to 3, a finished step 6 stays at 6, and an unfinished
    // day returns to 0.
    const int step = IsDailyMissionDone() ? std::min(StoredStep() + 1, last) : 0;
    GameData::SaveDailyMissionReward(step);
    GameData::SaveToDisk();
    if (!rewards.empty()) currentReward = rewards[static_cast<std::size_t>(step)];

    // Each slot is drawn on its own, so a digit can repeat within a mission.
    for (std::string* symbol : {&symbol1, &symbol2, &symbol3, &symbol4})
        *symbol = std::to_string(engine::Random::Range(0, 10));
    GameData::SaveDailyMissionSymbol1(symbol1);
    GameData::SaveDailyMissionSymbol2(symbol2);
    GameData::SaveDailyMissionSymbol3(symbol3);
    GameData::SaveDailyMissionSymbol4(symbol4);
    SetSymbolDone1(false);
    SetSymbolDone2(false);
    SetSymbolDone3(false);
    SetSymbolDone4(false);

    // Cleared after the collected flags: in the other order, a stop in between would leave the old
    // mission finished and unpaid on disk, open to a second claim.
    GameData::SaveDailyMissionRewardDone(false);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->UpdateDailyMission();
}

std::int64_t DailyMission::GetTimeLeft() const {
    return ExeededTimeDailyMission() ? 0 : missionTimeOut - engine::Clock::LocalNowTicks();
}

std::string DailyMission::GetTimeLeftStr() const {
    const std::int64_t left = GetTimeLeft();
    // Each unit is cut down by the next larger one: 18429 seconds left give 5 hours, 307 % 60 = 7
    // minutes and 18429 % 60 = 9 seconds, shown as 05:07:09.
    const std::int64_t hours = left / engine::Clock::TicksPerHour % 24;
    const std::int64_t minutes = left / engine::Clock::TicksPerMinute % 60;
    const std::int64_t seconds = left / engine::Clock::TicksPerSecond % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

void DailyMission::CheckLoaded(engine::LoadContext& ctx) const {
    if (rewards.empty()) {
        ctx.field += ".rewards";
        ctx.Fail("the daily reward ladder needs at least one step");
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const Reward& reward = rewards[i];
        const int kind = static_cast<int>(reward.item);
        // The enum can hold any integer read from data, so its range is checked as a number.
        if (kind < 0 || kind > static_cast<int>(RewardType::Bill)) {
            ctx.field += ".rewards[" + std::to_string(i) + "].item";
            ctx.Fail("unknown reward kind " + std::to_string(kind) + " (Coin 0, Box 1, Bill 2)");
        }
        if (reward.amount <= 0) {
            ctx.field += ".rewards[" + std::to_string(i) + "].amount";
            ctx.Fail("a reward amount must be above 0, got " + std::to_string(reward.amount));
        }
    }
}

// Only the ladder is authored data; the mission's state comes from the preferences.
BV_REFLECT(DailyMission, engine::Behaviour, BV_FIELD(DailyMission, rewards))
