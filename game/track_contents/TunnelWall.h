#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/ObstacleType.h"

// The wall that closes a lane of a two-lane tunnel. Met from the front outside the tunnel it
// kills unless a shield or the nitro is on; otherwise it bounces the car back into a lane.
// Listed as active while placed.
class TunnelWall : public ObstacleType {
    BV_COMPONENT(TunnelWall)
public:
    void SetItemType() override;
    void Enable() override;
    void Disable() override;
    // Always false. Unlike other obstacles it has no guard on `ageless` or a life already gone.
    bool HitObstaclePlayer(Controller* player) override;

    void Start() override;
};
