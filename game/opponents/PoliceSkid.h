#pragma once

#include "game/player/Controller.h"

namespace engine {
class Transform;
}

// The skid of a police car after the player's death: a yaw of a random whole number of degrees,
// turned away from the road's edge (negative in the right lane, positive in the left, either way
// in the middle), approached a little each frame.
class PoliceSkid {
public:
    // A whole number of degrees from `least` to `most`, signed by the lane.
    static float ChooseAngle(Controller::Position lane, int least, int most);
    // Turns the local yaw towards `angle` (pitch and roll kept) by `factor` of the way; true while
    // the yaw is still more than 1 degree from it.
    static bool TurnTowards(engine::Transform& car, float angle, float factor);
};
