#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Sets the application's target frame rate when it starts.
class SetFPS : public engine::Behaviour {
    BV_COMPONENT(SetFPS)
public:
    int fpsTarget = 60;

    void Start() override;
};
