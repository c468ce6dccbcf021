#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/PassedByPlayer.h"

// Hides its object once passed, until something shows it again.
class DisableWhenPlayerPasses : public PassedByPlayer {
    BV_COMPONENT(DisableWhenPlayerPasses)
public:
    void disableSelf();

protected:
    void Passed() override { disableSelf(); }
};
