#pragma once

#include <vector>

class RoadSide;

// The building slots in use on one floor, one flag per slot and side.
class Floor {
public:
    std::vector<bool> floor_Slot_Left;
    std::vector<bool> floor_Slot_Right;

    // The left flags for RoadSide::Left(), the right ones for any other side.
    std::vector<bool>& OccupiedBuildingFloorSlotsOn(const RoadSide* side);
    void InitBuildingFloorSlot(const RoadSide* side, int size);
};
