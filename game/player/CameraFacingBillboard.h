#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Keeps its object turned toward the chase camera; without one it stays as it is.
class CameraFacingBillboard : public engine::Behaviour {
    BV_COMPONENT(CameraFacingBillboard)
public:
    void Update() override;
};
