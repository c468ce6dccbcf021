#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// A prop turned to a random heading within a range each time it is enabled.
class PropRangedRandomRotationY : public engine::Behaviour {
    BV_COMPONENT(PropRangedRandomRotationY)
public:
    float maxRotation = 0.0f;
    float minRotation = 0.0f;

    void OnEnable() override;
};
