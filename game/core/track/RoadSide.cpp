/*
 * Keeps both road sides in one static object built on first use, so the pointers handed out stay
 * the same and can be compared.
 */
#include "game/core/track/RoadSide.h"

struct RoadSide::Instances {
    RoadSide left{{-3.0f, 0.0f, 12.0f}, {0.0f, 180.0f, 0.0f}};
    RoadSide right{{3.0f, 0.0f, 16.0f}, {0.0f, 0.0f, 0.0f}};
    std::array<const RoadSide*, 2> ordered{&left, &right};
};

const RoadSide::Instances& RoadSide::All() {
    static const Instances instances;
    return instances;
}

const RoadSide* RoadSide::Left() { return &All().left; }
const RoadSide* RoadSide::Right() { return &All().right; }
const std::array<const RoadSide*, 2>& RoadSide::OrderedSides() { return All().ordered; }
