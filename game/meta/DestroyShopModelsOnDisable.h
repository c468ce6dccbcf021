#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Frees every shop model of the catalogue when the garage closes; the carousel makes them
// again when it is next shown.
class DestroyShopModelsOnDisable : public engine::Behaviour {
    BV_COMPONENT(DestroyShopModelsOnDisable)
public:
    void OnDisable() override;
};
