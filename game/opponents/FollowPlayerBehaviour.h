#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class Controller;
class MovementController;

namespace Orvane::Timer {
class TimerManager;
}

// Steers its mover onto the player's lane, `copyMovementDelay` seconds after the player left
// it. It idles until OnStart has given it its mover, the timer service and the player.
class FollowPlayerBehaviour : public engine::Behaviour {
    BV_COMPONENT(FollowPlayerBehaviour)
public:
    float copyMovementDelay = 0.0f;
    MovementController* movementController = nullptr;
    engine::Handle<Orvane::Timer::TimerManager> timerManager;
    engine::Handle<Controller> player;

    void OnStart();

    void Update() override;
    void OnDisable() override;

private:
    bool shouldChangeToPlayersLane() const;
    void startFollowinPlayer();
    void FollowPlayer();
};
