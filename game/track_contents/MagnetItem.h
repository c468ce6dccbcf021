#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// The magnet power-up: the car pulls the coins ahead for `duration` seconds.
class MagnetItem : public CollectableType {
    BV_COMPONENT(MagnetItem)
public:
    void SetItemType() override;
    void ItemGet(Controller* controller) override;

    void Start() override;
};
