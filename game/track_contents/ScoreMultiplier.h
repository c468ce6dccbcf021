#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// Multiplies every score added by `itemEffectValue` (2, 5 or 10) for `duration` seconds.
class ScoreMultiplier : public CollectableType {
    BV_COMPONENT(ScoreMultiplier)
public:
    // Another factor than 2, 5 or 10 keeps the template's kind.
    void SetItemType() override;
    void ItemGet(Controller* controller) override;

    void Start() override;
};
