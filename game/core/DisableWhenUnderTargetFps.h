#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

// Switches its objects off on a slow device: each time it is enabled, every listed object is
// deactivated when a frame-rate meter exists and its last rate is below `targetFps` (also
// while the meter has no rate yet, which reads 0), and activated otherwise.
class DisableWhenUnderTargetFps : public engine::Behaviour {
    BV_COMPONENT(DisableWhenUnderTargetFps)
public:
    float targetFps = 35.0f;
    std::vector<engine::Handle<engine::GameObject>> objects;

    void OnEnable() override;
};
