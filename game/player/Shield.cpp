/*
 * Sets the item type and, on pickup, runs the common handling before starting a shield on the
 * player's controller. Enable turns into a disable outside the tutorial.
 */
#include "game/player/Shield.h"

#include "game/core/GameController.h"
#include "game/player/Controller.h"

void Shield::Start() {
    CollectableType::Start();
    SetItemType();
}

void Shield::SetItemType() { itemType = TypeItem::ItemShield; }

void Shield::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    // Tested after the common handling, so other cars and inactive items get that part but no
    // shield.
    if (!IsPlayerCar(controller) || !itemActive) return;
    if (Controller* player = GameController::Instance()->GetPlayerController()) player->StartTemporaryShield(duration);
}

void Shield::Enable() {
    if (GameController::Instance()->IsDoingTutorial())
        CollectableType::Enable();
    else
        CollectableType::Disable();
}

BV_REFLECT(Shield, CollectableType)
