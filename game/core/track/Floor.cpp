/*
 * Picks a floor's slot flags by comparing side pointers: any side other than Left() gets the
 * right-hand ones.
 */
#include "game/core/track/Floor.h"

#include "game/core/track/RoadSide.h"

std::vector<bool>& Floor::OccupiedBuildingFloorSlotsOn(const RoadSide* side) {
    return side == RoadSide::Left() ? floor_Slot_Left : floor_Slot_Right;
}

void Floor::InitBuildingFloorSlot(const RoadSide* side, int size) {
    OccupiedBuildingFloorSlotsOn(side).assign(static_cast<std::size_t>(size), false);
}
