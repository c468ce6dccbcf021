#pragma once

#include <vector>

#include <glm/glm.hpp>

class RoadLane;

// One item pattern: per lane, one cell per row with x = item type (1-based template,
// 0 = empty) and y = the height added to the row's position. Types are whole numbers
// kept as floats and matched by float equality.
class SetItem {
public:
    static constexpr int kRows = 31;

    std::vector<glm::vec2> itemType_Left = Rows();
    std::vector<glm::vec2> itemType_SubLeft = Rows();
    std::vector<glm::vec2> itemType_Middle = Rows();
    std::vector<glm::vec2> itemType_SubRight = Rows();
    std::vector<glm::vec2> itemType_Right = Rows();

    // The lane's rows; null for a lane that is not one of the five.
    std::vector<glm::vec2>* GetPatternItemTypesOn(const RoadLane* lane);
    const std::vector<glm::vec2>* GetPatternItemTypesOn(const RoadLane* lane) const;

private:
    static std::vector<glm::vec2> Rows() { return std::vector<glm::vec2>(kRows, glm::vec2(0.0f)); }
};
