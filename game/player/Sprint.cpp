/*
 * Sets the item type and, on pickup, runs the common handling first.
 */
#include "game/player/Sprint.h"

#include "game/core/GameController.h"
#include "game/player/Controller.h"

void Sprint::Start() {
    CollectableType::Start();
    SetItemType();
}

void Sprint::SetItemType() { itemType = TypeItem::ItemSprint; }

void Sprint::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    // The sprint needs both the player's car and an active item; otherwise the common handling is
    // all that happens.
    if (!IsPlayerCar(controller) || !itemActive) return;
    if (Controller* player = GameController::Instance()->GetPlayerController())
        player->Sprint(static_cast<float>(itemEffectValue), duration);
}

BV_REFLECT(Sprint, CollectableType)
