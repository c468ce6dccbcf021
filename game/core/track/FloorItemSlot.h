#pragma once

#include <vector>

class RoadLane;

// The item rows in use on one floor, one flag per row and lane.
class FloorItemSlot {
public:
    std::vector<bool> floor_Slot_Left;
    std::vector<bool> floor_Slot_SubLeft;
    std::vector<bool> floor_Slot_Middle;
    std::vector<bool> floor_Slot_SubRight;
    std::vector<bool> floor_Slot_Right;

    // The lane's flags; null for a lane that is not one of the five.
    std::vector<bool>* GetFloorItemSlotOn(const RoadLane* lane);
    void InitItemSlot(const RoadLane* lane, int size);
};
