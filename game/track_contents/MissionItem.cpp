/*
 * Shows a daily mission symbol while it is still wanted and marks it complete when taken. Enable
 * asks CanSpawnMissionItem, and ItemGet passes an accepted pickup to HitMissionSymbol. The
 * completion stored in the mission then keeps the same symbol from being shown again.
 */
#include "game/track_contents/MissionItem.h"

#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/DailyMission.h"

void MissionItem::Start() {
    CollectableType::Start();
    SetItemType();
}

void MissionItem::SetItemType() { itemType = TypeItem::Mission; }

bool MissionItem::CanSpawnMissionItem() const {
    const DailyMission* daily = DailyMission::instance;
    if (!daily) return false;
    const GameController* run = GameController::Instance();
    const std::string symbol = Symbol();
    // All four conditions must hold; the time since the last symbol must exceed the minimum, not
    // just equal it.
    return !daily->ExeededTimeDailyMission() && daily->IsSymbolInMission(symbol) &&
           !daily->IsSymbolCompleted(symbol) && run->raceTime - run->missionSymbolTime > run->missionSymbolMinTime;
}

void MissionItem::Enable() { EnableWhen(CanSpawnMissionItem(), GameController::Instance()->missionSymbolTime); }

void MissionItem::ItemGet(Controller* controller) {
    if (!Collects(controller)) return;
    FlashItem(controller);
    HitMissionSymbol();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("GetItem");
}

void MissionItem::HitMissionSymbol() {
    if (DailyMission* daily = DailyMission::instance) daily->CompleteSymbol(Symbol());
    // The item is hidden even if the mission is gone by now.
    HideObj();
}

BV_REFLECT(MissionItem, CollectableType)
