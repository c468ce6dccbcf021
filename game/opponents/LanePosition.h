#pragma once

#include <array>

class MovementDirection;

// One of the road's three lanes as the bosses' mover sees it: the lane's centre and how close
// to it a slide counts as arrived (for the move and for the tilt). The three lanes are shared
// instances; which lies left and right of which is a fixed table.
class LanePosition {
public:
    static constexpr float LaneSize = 1.8f;

    static const LanePosition Left;
    static const LanePosition Middle;
    static const LanePosition Right;

    LanePosition(float centralLanePosition, float movementThreshold, float rotationThreshold)
        : centralLanePosition(centralLanePosition), movementThreshold(movementThreshold), rotationThreshold(rotationThreshold) {}
    LanePosition(const LanePosition&) = delete;
    LanePosition& operator=(const LanePosition&) = delete;

    float centralLanePosition;
    float movementThreshold;
    float rotationThreshold;

    float CentralLanePosition() const { return centralLanePosition; }
    float MovementThreshold() const { return movementThreshold; }
    float RotationThreshold() const { return rotationThreshold; }

    // The lane one step towards `direction` (the same lane at the road's edge); no direction: this lane.
    const LanePosition& LaneOn(const MovementDirection* direction) const;

    // Middle, Right, Left.
    static std::array<const LanePosition*, 3> Lanes() { return {&Middle, &Right, &Left}; }
};
