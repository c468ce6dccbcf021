/*
 * Adds the magnet effect to the common pickup effect, for cars that collect items.
 */
#include "game/track_contents/MagnetItem.h"

#include "game/player/Controller.h"

void MagnetItem::Start() {
    CollectableType::Start();
    SetItemType();
}

void MagnetItem::SetItemType() { itemType = TypeItem::ItemMagnet; }

void MagnetItem::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    // The base call returns nothing, so whether this car collects is asked here.
    if (Collects(controller)) controller->Magnet(duration);
}

BV_REFLECT(MagnetItem, CollectableType)
