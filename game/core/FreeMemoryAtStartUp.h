#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

// Releases assets nothing uses any more: after one physics step, and then every 5 s for as long
// as it lives.
class FreeMemoryAtStartUp : public engine::Behaviour {
    BV_COMPONENT(FreeMemoryAtStartUp)
public:
    static constexpr float kIntervalSeconds = 5.0f;

    void Start() override;
    engine::Task FreeMemory();
};
