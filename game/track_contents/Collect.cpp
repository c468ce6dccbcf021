/*
 * Gates a rare pickup and counts it once collected. Enable weighs a random draw, the mission's
 * remaining need and the time since the last one was shown. When the player's car takes it,
 * ItemGet flashes and plays its sounds, then HitCollect counts it, lights the HUD icon and hides
 * it.
 */
#include "game/track_contents/Collect.h"

#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/ui/GUIController.h"

void Collect::Start() {
    CollectableType::Start();
    SetItemType();
}

void Collect::SetItemType() { itemType = TypeItem::Collect; }

bool Collect::MissionWantsMore() {
    const CollectMission* mission = CollectMission::instance;
    // The goal is looked up only while a mission is current.
    return mission && mission->GetCurrentMission() != -1 && mission->currentAmount < mission->GetMissionAmount();
}

void Collect::Enable() {
    GameController* run = GameController::Instance();
    const bool odds = OddsPass(run->collectOdds);
    // collectTime goes in by reference, so each showing restarts the wait. The comparison is
    // strict: last shown at 100 with a minimum of 20, race time 120 still fails.
    EnableWhen(odds && MissionWantsMore() && run->raceTime - run->collectTime > run->collectMinTime, run->collectTime);
}

void Collect::ItemGet(Controller* controller) {
    if (!Collects(controller)) return;
    FlashItem(controller);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Play("GetItem");
        sound->Play("ThemeCollectable");
    }
    HitCollect();
}

void Collect::HitCollect() {
    if (CollectMission* mission = CollectMission::instance) mission->Collect();
    if (GUIController* gui = GUIController::Instance()) gui->HighlightCollectIcon();
    HideObj();
}

BV_REFLECT(Collect, CollectableType)
