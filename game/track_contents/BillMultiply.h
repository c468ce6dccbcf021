#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// Multiplies the bills taken by `itemEffectValue` for `duration` seconds, and lets every bill
// pass its odds meanwhile.
class BillMultiply : public CollectableType {
    BV_COMPONENT(BillMultiply)
public:
    void SetItemType() override;
    void ItemGet(Controller* controller) override;

    void Start() override;
};
