#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Deactivates its object when it starts on Android (the platform `--platform` names).
class DisableOnAndroid : public engine::Behaviour {
    BV_COMPONENT(DisableOnAndroid)
public:
    void Start() override;
};
