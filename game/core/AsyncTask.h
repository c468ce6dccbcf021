#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Keeps its object (its whole tree) across scene loads.
class AsyncTask : public engine::Behaviour {
    BV_COMPONENT(AsyncTask)
public:
    void Awake() override;
};
