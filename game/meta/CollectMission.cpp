/*
 * Keeps the weekly mission in memory and mirrors each change to GameData. Awake loads the state,
 * and Start begins the sequence afresh when no deadline was saved or a new version runs for the
 * first time. Collect counts up to the goal and raises the reward display; GiveReward pays, and
 * moves on at once only if the deadline has passed. Otherwise CheckTimeCollectMission renews the
 * mission later. Whether the goal is reached is judged by the saved amount, not by currentAmount,
 * so the amount must be saved before asking.
 */
#include "game/meta/CollectMission.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/PrefsFlushScope.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/MissionDeadline.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

BV_REFLECT_STRUCT(CollectMission::Reward, BV_FIELD(CollectMission::Reward, item),
                  BV_FIELD(CollectMission::Reward, amount))
BV_REFLECT_STRUCT(CollectMission::Mission, BV_FIELD(CollectMission::Mission, amount),
                  BV_FIELD(CollectMission::Mission, reward))

CollectMission* CollectMission::instance = nullptr;

namespace {

constexpr int kWeekDays = 7;

// The name ends up in the analytics label of GiveReward, for example "x50_Coin" for 50 coins.
const char* RewardName(CollectMission::RewardType type) {
    switch (type) {
        case CollectMission::RewardType::Coin: return "Coin";
        case CollectMission::RewardType::Impulse: return "Impulse";
        case CollectMission::RewardType::Shield: return "Shield";
        case CollectMission::RewardType::Bill: return "Bill";
    }
    return "Unknown";
}

}  // namespace

void CollectMission::Awake() {
    instance = this;
    currentMission = GameData::LoadCollectMission();
    const int last = static_cast<int>(missions.size()) - 1;
    // A saved index from a longer mission list reads as this list's last mission.
    if (currentMission > last || currentMission < -1) {
        // With 4 missions a saved 9 becomes 3, and anything below -1 becomes -1, which means no
        // mission. Only the value in memory is corrected here.
        const int clamped = std::clamp(currentMission, -1, last);
        engine::Log::Warn("CollectMission: the saved mission {} is not among the {} missions; it reads {}",
                          currentMission, missions.size(), clamped);
        currentMission = clamped;
    }
    currentAmount = GameData::LoadCollectAmount();
    missionTimeOut = GameData::LoadTimeCollectMission();
}

void CollectMission::Start() {
    // A negative deadline means none was ever set. Reset leaves no current mission, which counts
    // as done, so the NewMission that follows gets past its own guard and starts mission 0.
    if (missionTimeOut < 0 || AppEventHandler::FirstTimeNewVersion()) {
        Reset();
        NewMission();
        return;
    }
    RederiveDeadlineIfAhead();
}

void CollectMission::OnDestroy() {
    // Another object may have registered itself since, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

int CollectMission::GetMissionAmount() const {
    return currentMission < 0 ? 0 : missions[static_cast<std::size_t>(currentMission)].amount;
}

CollectMission::Reward CollectMission::GetReward() const {
    return currentMission < 0 ? Reward{} : missions[static_cast<std::size_t>(currentMission)].reward;
}

bool CollectMission::IsCollectMissionDone() const {
    return currentMission < 0 || GameData::LoadCollectAmount() >= GetMissionAmount();
}

bool CollectMission::IsCollectMissionRewardDone() { return GameData::LoadCollectMissionRewardDone(); }

bool CollectMission::IsMissionSucceed(int n) { return GameData::LoadCollectMissionSucceed(n); }

bool CollectMission::DoneAndUnpaid() const {
    // The index test is needed because having no mission also counts as done, yet there is nothing
    // to pay for it.
    return currentMission >= 0 && IsCollectMissionDone() && !IsCollectMissionRewardDone();
}

void CollectMission::Collect() {
    // Items gathered after the goal is reached, or with no mission, are not counted. The code
    // below the second test thus runs once per mission: with a goal of 3, the third item gets
    // there and a fourth stops here.
    if (IsCollectMissionDone()) return;
    ++currentAmount;
    GameData::SaveCollectAmount(currentAmount);
    if (!IsCollectMissionDone()) return;
    GameData::SaveCollectMissionSucceed(currentMission, true);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->ShowRewardHud(false, false, true);
}

bool CollectMission::ExeededTimeCollectMission() const { return engine::Clock::LocalNowTicks() > missionTimeOut; }

void CollectMission::CheckTimeCollectMission() {
    // The correction comes first so that the expiry test works on a believable deadline.
    RederiveDeadlineIfAhead();
    if (ExeededTimeCollectMission() && !DoneAndUnpaid()) NewMission();
}

void CollectMission::RederiveDeadlineIfAhead() {
    const std::int64_t now = engine::Clock::LocalNowTicks();
    // A deadline exactly seven days away is kept. If the clock goes back so that it lies ten days
    // ahead, it is worked out again from the present time; the mission and its amount stay as they
    // are.
    if (missionTimeOut - now <= kWeekDays * engine::Clock::TicksPerDay) return;
    missionTimeOut = MissionDeadlineAt(now, kWeekDays);
    GameData::SaveTimeCollectMission(missionTimeOut);
    GameData::SaveToDisk();
}

void CollectMission::NewMission() {
    // The guard reads the deadline and the saved amount, so it has to run before both are
    // overwritten below.
    if (!IsCollectMissionDone() && !ExeededTimeCollectMission()) return;
    missionTimeOut = MissionDeadlineAt(engine::Clock::LocalNowTicks(), kWeekDays);
    GameData::SaveTimeCollectMission(missionTimeOut);
    GameData::SaveToDisk();
    // On the last mission the index stays put: with 4 missions, 2 moves to 3 and 3 remains 3,
    // while the deadline, amount and paid flag still start over.
    if (currentMission + 1 < static_cast<int>(missions.size())) {
        ++currentMission;
        GameData::SaveCollectMission(currentMission);
    }
    currentAmount = 0;
    GameData::SaveCollectAmount(currentAmount);
    GameData::SaveCollectMissionRewardDone(false);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->UpdateCollectMission();
}

void CollectMission::Reset() {
    // The value in memory is -1 so that the increment in NewMission lands on 0, the index saved on
    // the next line. The deadline and the paid flag are left to NewMission.
    currentMission = -1;
    GameData::SaveCollectMission(0);
    currentAmount = 0;
    GameData::SaveCollectAmount(0);
    for (int k = 0; k < static_cast<int>(missions.size()); ++k) GameData::SaveCollectMissionSucceed(k, false);
}

void CollectMission::GiveReward() {
    // This copy is taken up front because NewMission may advance currentMission before the
    // analytics line uses the reward. Nothing here tests that the mission is done and unpaid, so
    // the caller must have made sure of it.
    const Reward reward = GetReward();
    {
        // The paid flag first: a kill before the commit pays nothing and leaves it to claim again.
        const engine::PrefsFlushScope scope;
        GameData::SaveCollectMissionRewardDone(true);
        if (ShopCharacter* shop = ShopCharacter::Instance()) {
            switch (reward.item) {
                case RewardType::Coin: shop->AddCoins(reward.amount, "Collect_Reward"); break;
                case RewardType::Impulse: shop->AddImpulses(reward.amount); break;
                case RewardType::Shield: shop->AddShields(reward.amount); break;
                case RewardType::Bill: shop->AddBills(reward.amount, "Collect_Reward"); break;
            }
        }
        GameData::SaveToDisk();
    }
    if (GUIController* gui = GUIController::Instance()) gui->OpenPanelReward(GUIController::RewardType::Collect);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
    // Before the deadline the mission stays current, done and paid, until CheckTimeCollectMission
    // finds the week over. This call comes after the paying block because NewMission clears the
    // paid flag again.
    if (ExeededTimeCollectMission()) NewMission();
    if (GUIController* gui = GUIController::Instance()) gui->UpdateCollectMission();
    Orvane::Bridge::logEventGoogleAnalytics("CollectMissionComplete", "Reward",
                                            fmt::format("x{}_{}", reward.amount, RewardName(reward.item)));
}

std::int64_t CollectMission::GetTimeLeft() const {
    return ExeededTimeCollectMission() ? 0 : missionTimeOut - engine::Clock::LocalNowTicks();
}

std::string CollectMission::GetTimeLeftStr() const {
    Missions* missionsList = Missions::Instance();
    const auto source = missionsList ? missionsList->GetLanguageSource() : nullptr;
    // Without the Missions object or its language source there is no word for days, so the text is
    // empty.
    if (!source) return {};
    // The total hours (fraction included) over 24, rounded up: 6 d 17 h reads 7.
    const std::int64_t left = GetTimeLeft();
    // Adding a day less one tick before dividing rounds up: exactly 2 days reads 2, one tick more
    // reads 3, and 0 stays 0.
    const std::int64_t shown = (left + engine::Clock::TicksPerDay - 1) / engine::Clock::TicksPerDay;
    return fmt::format("{} {}", shown,
                       source->GetTranslation("TEXTOS/TEXTO_90", engine::LocalizationManager::CurrentLanguage()));
}

void CollectMission::CheckLoaded(engine::LoadContext& ctx) const {
    if (missions.empty()) {
        ctx.field += ".missions";
        ctx.Fail("the collect mission sequence needs at least one mission");
    }
    for (std::size_t i = 0; i < missions.size(); ++i) {
        const Mission& mission = missions[i];
        const std::string at = ".missions[" + std::to_string(i) + "]";
        const int kind = static_cast<int>(mission.reward.item);
        // A goal of 0 would count as reached with nothing collected.
        if (mission.amount <= 0) {
            ctx.field += at + ".amount";
            ctx.Fail("a goal must be above 0, got " + std::to_string(mission.amount));
        }
        // The kind is compared as a number because loaded data can hold a value outside the
        // enumeration, which the switch in GiveReward would pass over. Bill serves as the upper
        // bound, so a kind added after it needs this test changed too.
        if (kind < 0 || kind > static_cast<int>(RewardType::Bill)) {
            ctx.field += at + ".reward.item";
            ctx.Fail("unknown reward kind " + std::to_string(kind) + " (Coin 0, Impulse 1, Shield 2, Bill 3)");
        }
        if (mission.reward.amount <= 0) {
            ctx.field += at + ".reward.amount";
            ctx.Fail("a reward amount must be above 0, got " + std::to_string(mission.reward.amount));
        }
    }
}

BV_REFLECT(CollectMission, engine::Behaviour, BV_FIELD(CollectMission, missions))
