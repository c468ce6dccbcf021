#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// A bill, the premium currency: rare on the road (its odds, then at most one per minimum
// time), and worth `value` times the running bill factor.
class Bill : public CollectableType {
    BV_COMPONENT(Bill)
public:
    int value = 0;

    void SetItemType() override;
    // Replaces the common effect.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void HitBill(Controller* controller);

    void Start() override;
};
