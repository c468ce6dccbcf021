#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Left on floor pieces whose theme material the track generator sets itself: enabling it does nothing.
class SelectFloorMaterialAccordingToTheme : public engine::Behaviour {
    BV_COMPONENT(SelectFloorMaterialAccordingToTheme)
};
