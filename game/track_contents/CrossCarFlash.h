#pragma once

#include <glm/glm.hpp>

#include "game/track_contents/BusHorn.h"

// The horn and flash of a crossing car: cued by a car right beside the crossing car's path.
class CrossCarFlash : public BusHorn {
    BV_COMPONENT(CrossCarFlash)
public:
    bool IsNear() override;
    bool CharacterAtFront();
    bool CharacterAtFrontCondition(Controller& car, const glm::vec3& itemMax, const glm::vec3& itemMin) const;
};
