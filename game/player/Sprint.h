#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// The nitro pickup: the player's car sprints by `itemEffectValue` for `duration` seconds.
class Sprint : public CollectableType {
    BV_COMPONENT(Sprint)
public:
    void SetItemType() override;
    void ItemGet(Controller* controller) override;

    void Start() override;
};
