#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/PassedByPlayer.h"

// Destroys its object for good once passed; whoever holds it keeps a Handle.
class DestroyWhenPlayerPasses : public PassedByPlayer {
    BV_COMPONENT(DestroyWhenPlayerPasses)
public:
    void destroySelf();

protected:
    void Passed() override { destroySelf(); }
};
