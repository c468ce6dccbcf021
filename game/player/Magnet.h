#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Collider;
class LoadContext;
}  // namespace engine

// The magnet's reach: a trigger on a child of a car, shown while the car's magnet runs. A
// coin it meets is pulled to the car: to the player's car always, even from a police car
// already pulling it; to a police car only when no magnet pulls it yet.
class Magnet : public engine::Behaviour {
    BV_COMPONENT(Magnet)
public:
    void OnTriggerEnter(engine::Collider* other) override;
    // A trigger and a body of its own: obstacles in its reach would otherwise hit the car.
    void CheckLoaded(engine::LoadContext& ctx) const;
};
