#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Lays its panel out for the device profile when it starts.
class GUIRefresh : public engine::Behaviour {
    BV_COMPONENT(GUIRefresh)
public:
    void Start() override;
};
