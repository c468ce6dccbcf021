#pragma once

#include "engine/data/Reflect.h"
#include "game/core/Item.h"

// Base of every obstacle a track pattern places.
//
// Grown so far: the ramp query the generator's pattern analysis asks every obstacle
// template. The contact outcome, the per-frame step and the ramp-ground switches are
// built on this class, in the slot order per-frame step, HitObstaclePlayer, SetIsRamp,
// EnableRampGround, DisableRampGround.
class ObstacleType : public Item {
    BV_COMPONENT(ObstacleType)
public:
    // Whether the obstacle carries a ramp part; the base carries none.
    virtual bool SetIsRamp() { return false; }
};
