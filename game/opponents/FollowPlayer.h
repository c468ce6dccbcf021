#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// A marker a boss template may carry; it does nothing.
class FollowPlayer : public engine::Behaviour {
    BV_COMPONENT(FollowPlayer)
};
