#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Turns its object about one of its own axes at a steady rate.
class AutoRotate : public engine::Behaviour {
    BV_COMPONENT(AutoRotate)
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis rotationAxis = Axis::Y;
    float rotationSpeed = 1.0f;  // degrees per second

    void Update() override;
};
