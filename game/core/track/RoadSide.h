#pragma once

#include <array>

#include <glm/glm.hpp>

// The two roadside building positions of a floor with the rotation given to the
// buildings on each. Shared instances, compared by identity. The sides are not mirror
// images: the left origin lies at z 12, the right one at z 16, and only left-side
// buildings turn half a turn so that both face the road.
class RoadSide {
public:
    glm::vec3 sidePosition;  // origin of the side's building slots in a floor
    glm::vec3 sideAngle;     // Euler degrees given to every building on the side

    static const RoadSide* Left();
    static const RoadSide* Right();
    // Left, then Right.
    static const std::array<const RoadSide*, 2>& OrderedSides();

    glm::vec3 Position() const { return sidePosition; }
    glm::vec3 Angle() const { return sideAngle; }

    RoadSide(const RoadSide&) = delete;
    RoadSide& operator=(const RoadSide&) = delete;

private:
    struct Instances;
    RoadSide(glm::vec3 position, glm::vec3 angle) : sidePosition(position), sideAngle(angle) {}
    static const Instances& All();
};
