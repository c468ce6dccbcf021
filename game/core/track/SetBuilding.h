#pragma once

#include <vector>

class RoadSide;

// One building pattern: per road side, one building type per slot (0 = no building,
// t >= 1 = the 1-based building template t).
class SetBuilding {
public:
    static constexpr int kSlots = 8;

    std::vector<int> stateBuilding_Left = std::vector<int>(kSlots, 0);
    std::vector<int> stateBuilding_Right = std::vector<int>(kSlots, 0);

    // The left array for RoadSide::Left(), the right one for any other side.
    std::vector<int>& StateBuildingOn(const RoadSide* side);
    const std::vector<int>& StateBuildingOn(const RoadSide* side) const;
};
