#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Deactivates its object when it starts, in every build but the debug preset's: what it
// carries (the debug panel) is for developers only.
class HideOnProductionBuild : public engine::Behaviour {
    BV_COMPONENT(HideOnProductionBuild)
public:
#ifdef BRACKENVOLT_DEBUG_BUILD
    static constexpr bool kProductionBuild = false;
#else
    static constexpr bool kProductionBuild = true;
#endif

    void Start() override;
};
