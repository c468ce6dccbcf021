#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Collider;
}

// The detector ahead of the car: a pickup whose collider enters it starts its idle
// visuals, at most once every 10 s.
class CoinRotation : public engine::Behaviour {
    BV_COMPONENT(CoinRotation)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
