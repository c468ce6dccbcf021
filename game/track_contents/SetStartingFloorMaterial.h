#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/track_contents/FloorMaterialSelector.h"

// A floor piece that wears the current theme's floor while enabled, and every new theme.
class SetStartingFloorMaterial : public engine::Behaviour {
    BV_COMPONENT(SetStartingFloorMaterial)
public:
    std::shared_ptr<FloorMaterialSelector> floorMaterialSelector;

    void setFloorMaterial();

    void OnEnable() override;
    void OnDisable() override;
};
