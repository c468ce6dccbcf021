/*
 * Starts a timed bill bonus when Collects accepts the car: the run holds the factor and the odds,
 * now raised to 100, while the car receives the duration.
 */
#include "game/track_contents/BillMultiply.h"

#include "game/core/GameController.h"
#include "game/player/Controller.h"

void BillMultiply::Start() {
    CollectableType::Start();
    SetItemType();
}

void BillMultiply::SetItemType() { itemType = TypeItem::ItemBillMultiply; }

void BillMultiply::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    if (!Collects(controller)) return;
    GameController* run = GameController::Instance();
    run->billMultiplyValue = itemEffectValue;
    controller->BillMultiply(duration);
    run->billOdds = 100.0f;
}

BV_REFLECT(BillMultiply, CollectableType)
