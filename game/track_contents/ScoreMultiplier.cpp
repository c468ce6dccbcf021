/*
 * Takes its item kind from the factor and, when collected, hands the factor to the shared race
 * attributes and the duration to the player's controller.
 */
#include "game/track_contents/ScoreMultiplier.h"

#include "game/core/GameAttribute.h"
#include "game/player/Controller.h"

void ScoreMultiplier::Start() {
    CollectableType::Start();
    SetItemType();
}

void ScoreMultiplier::SetItemType() {
    switch (itemEffectValue) {
        case 2: itemType = TypeItem::ItemMultiplyX2; break;
        case 5: itemType = TypeItem::ItemMultiplyX5; break;
        case 10: itemType = TypeItem::ItemMultiplyX10; break;
        default: break;
    }
}

void ScoreMultiplier::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    // The base class handles every contact first; the multiplier starts only for a controller that
    // Collects accepts.
    if (!Collects(controller)) return;
    GameAttribute::Instance()->multiplyValue = itemEffectValue;
    controller->Multiply(duration);
}

BV_REFLECT(ScoreMultiplier, CollectableType)
