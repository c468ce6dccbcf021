/*
 * Keeps the five lanes and two lists of pointers to them in one static object, built on the first
 * call of an accessor. The addresses then stay the same, which comparing lanes by pointer relies
 * on.
 */
#include "game/core/track/RoadLane.h"

struct RoadLane::Instances {
    RoadLane left{{-1.8f, 0.0f, 15.0f}};
    RoadLane subLeft{{-0.9f, 0.0f, 15.0f}};
    RoadLane middle{{0.0f, 0.0f, 15.0f}};
    RoadLane subRight{{0.9f, 0.0f, 15.0f}};
    RoadLane right{{1.8f, 0.0f, 15.0f}};
    // Members are initialised in declaration order, and both lists point at the lanes above.
    std::vector<const RoadLane*> ordered{&left, &subLeft, &middle, &subRight, &right};
    std::vector<const RoadLane*> circulable{&left, &middle, &right};
};

const RoadLane::Instances& RoadLane::All() {
    static const Instances instances;
    return instances;
}

const RoadLane* RoadLane::Left() { return &All().left; }
const RoadLane* RoadLane::SubLeft() { return &All().subLeft; }
const RoadLane* RoadLane::Middle() { return &All().middle; }
const RoadLane* RoadLane::SubRight() { return &All().subRight; }
const RoadLane* RoadLane::Right() { return &All().right; }
const std::vector<const RoadLane*>& RoadLane::OrderedPositions() { return All().ordered; }
const std::vector<const RoadLane*>& RoadLane::CirculablePositions() { return All().circulable; }
