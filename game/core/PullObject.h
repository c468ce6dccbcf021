#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

// Added by a pool (Pull) to each copy it makes: reports when the copy should be
// recycled, either 2 s of running play after it left the screen or at once once the
// player's car has driven more than 5 units past it.
class PullObject : public engine::Behaviour {
    BV_COMPONENT(PullObject)
public:
    using BecameInvisibleEventHandler = std::function<void(PullObject* pullObject)>;

    static constexpr float kOutOfSightSeconds = 2.0f;
    static constexpr float kPassedDistance = 5.0f;

    engine::Event<PullObject*> OnObjectBecameInvisible;

    void RaiseBecameInvisibleEvent();

    void FixedUpdate() override;
    void OnBecameInvisible() override;
    void OnDisable() override;
};
