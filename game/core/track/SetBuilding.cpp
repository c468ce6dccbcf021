/*
 * Picks a side's slot list by pointer identity; a pointer other than RoadSide::Left(), null
 * included, gets the right side's list.
 */
#include "game/core/track/SetBuilding.h"

#include "game/core/track/RoadSide.h"

std::vector<int>& SetBuilding::StateBuildingOn(const RoadSide* side) {
    return side == RoadSide::Left() ? stateBuilding_Left : stateBuilding_Right;
}

const std::vector<int>& SetBuilding::StateBuildingOn(const RoadSide* side) const {
    return side == RoadSide::Left() ? stateBuilding_Left : stateBuilding_Right;
}
