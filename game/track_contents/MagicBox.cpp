/*
 * Decides whether the reward box is shown and records its pickup. Enable combines the odds with
 * CanSpawnMagicBox, and ItemGet hands an accepted car's pickup to HitMagicBox. That raises the
 * run's count, which closes CanSpawnMagicBox to later boxes.
 */
#include "game/track_contents/MagicBox.h"

#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/ui/GUIController.h"

void MagicBox::Start() {
    CollectableType::Start();
    // Set after the base Start, so this type is the one that stands.
    SetItemType();
}

void MagicBox::SetItemType() { itemType = TypeItem::Magic_Box; }

bool MagicBox::CanSpawnMagicBox() {
    const GameController* run = GameController::Instance();
    return run->magicBoxCount <= 0 && run->raceTime - run->magicBoxTime > run->magicBoxMinTime;
}

void MagicBox::Enable() {
    GameController* run = GameController::Instance();
    const bool odds = OddsPass(run->magicBoxOdds);
    // The tutorial overrides both the odds and the spawn rule.
    EnableWhen((odds && CanSpawnMagicBox()) || run->IsDoingTutorial(), run->magicBoxTime);
}

void MagicBox::ItemGet(Controller* controller) {
    if (!Collects(controller)) return;
    FlashItem(controller);
    HitMagicBox();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("GetItem");
}

void MagicBox::HitMagicBox() {
    GameController::Instance()->magicBoxCount += 1;
    HideObj();
    if (GUIController* gui = GUIController::Instance()) gui->TextAdd("MAGIC BOX", false);
}

BV_REFLECT(MagicBox, CollectableType)
