#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Collider;
class LoadContext;
}  // namespace engine

// The detector ahead of the car: a pickup whose collider enters it starts its idle
// visuals, at most once every 10 s.
class CoinRotation : public engine::Behaviour {
    BV_COMPONENT(CoinRotation)
public:
    void OnTriggerEnter(engine::Collider* other) override;
    // A trigger and a body of its own: a collider without one hands its contacts to the
    // car it hangs under, which would take every pickup 40 ahead.
    void CheckLoaded(engine::LoadContext& ctx) const;
};
