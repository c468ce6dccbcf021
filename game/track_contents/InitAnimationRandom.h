#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// An idle animation started at one of ten phases, so neighbouring props do not move in step.
class InitAnimationRandom : public engine::Behaviour {
    BV_COMPONENT(InitAnimationRandom)
public:
    void Start() override;
};
