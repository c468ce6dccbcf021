#pragma once

#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "game/opponents/BombLauncher.h"

// A launcher that drops its bomb straight down, unturned, at `fallingSpeed` plus the run speed
// of each frame (a pause does not hold it); at 0.7 or lower the bomb is set on the road and
// its landing clip plays.
class VerticalBombLauncher : public BombLauncher {
    BV_COMPONENT(VerticalBombLauncher)
public:
    static constexpr float kLandingHeight = 0.7f;

    float fallingSpeed = 1.0f;
    engine::Handle<engine::Transform> bombFalling;
    bool isBombFalling = false;

    void launchBomb() override;
    void prepareBomb() override;
    // Replays the landing clip of the bomb dropped last; the trigger's name is not used.
    void triggerAnimation(std::string_view trigger) override;

    void Update() override;
};
