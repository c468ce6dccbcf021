#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// A pickup whose whole effect is the common one, of the kind its template sets.
class AbracadabraBooster : public CollectableType {
    BV_COMPONENT(AbracadabraBooster)
};
