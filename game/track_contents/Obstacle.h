#pragma once

#include <glm/glm.hpp>

#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/track_contents/ObstacleType.h"

// The plain obstacle standing in its lane (cones, barriers, buses, ramps). It may carry a
// ramp: a direct child on the layer "Ramp" holds its `Ramp`, and direct children on the
// layer "Ground" hold the colliders of the ground a car drives on once up the ramp. While
// placed it is on the generator's active-obstacle list, which the cars read ahead; in the
// tutorial it grows from nothing when placed.
//
// The moving and crossing obstacles and the police-car obstacle derive from it.
class Obstacle : public ObstacleType {
    BV_COMPONENT(Obstacle)
public:
    Obstacle();

    void SetItemType() override;
    void Enable() override;
    void Disable() override;
    // A car centred over the ramp drives up it whatever it has on; otherwise the base
    // contact. Always false: the bombs act on no plain obstacle.
    bool HitObstaclePlayer(Controller* player) override;
    // Finds the ramp once, at start: the first direct child on the layer "Ramp".
    bool SetIsRamp() override;
    void EnableRampGround() override;
    void DisableRampGround() override;

    // The tutorial's scale-in, started by name from Enable.
    engine::Task EnableScaling();

    void Start() override;

    // A "Ramp" child without a Ramp would leave the car nothing to drive up.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void SetRampGround(bool enabled);
    // The size the obstacle has on the road: its local scale when first placed or started,
    // whichever came first; the scale-in grows to it and Enable puts it back.
    const glm::vec3& FullScale();

    glm::vec3 fullScale_{1.0f};
    bool fullScaleKnown_ = false;
};
