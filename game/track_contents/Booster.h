#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// The booster box: a crate whose child pickups it fills. Touching the crate itself does
// nothing; the pickup shown inside is what the car takes, and parking that pickup parks
// the whole box (Item::HideObj).
class Booster : public CollectableType {
    BV_COMPONENT(Booster)
public:
    void ItemGet(Controller* controller) override;
};
