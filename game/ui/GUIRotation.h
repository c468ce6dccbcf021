#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Turns its object about its local z axis by `speed` degrees each frame (per frame, not per second).
class GUIRotation : public engine::Behaviour {
    BV_COMPONENT(GUIRotation)
public:
    float speed = 1.0f;

    void Update() override;
};
