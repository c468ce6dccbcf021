#pragma once

#include <vector>

#include <glm/glm.hpp>

// The five lateral item positions across a floor, left to right: the three driving lanes
// and the two half-way lanes between them. Shared instances, compared by identity.
class RoadLane {
public:
    glm::vec3 position;  // the lane's x and the z of the first item row

    static const RoadLane* Left();
    static const RoadLane* SubLeft();
    static const RoadLane* Middle();
    static const RoadLane* SubRight();
    static const RoadLane* Right();

    // All five, left to right.
    static const std::vector<const RoadLane*>& OrderedPositions();
    // The three driving lanes Left, Middle, Right.
    static const std::vector<const RoadLane*>& CirculablePositions();

    glm::vec3 Position() const { return position; }

    RoadLane(const RoadLane&) = delete;
    RoadLane& operator=(const RoadLane&) = delete;

private:
    struct Instances;
    explicit RoadLane(glm::vec3 p) : position(p) {}
    static const Instances& All();
};
