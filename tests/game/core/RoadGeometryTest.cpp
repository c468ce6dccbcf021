/*
 * Pins the coordinates of the shared lane and side objects and the order in which their lists
 * return them, so that a change to the road's layout shows up here.
 */
#include <gtest/gtest.h>

#include "game/core/track/RoadLane.h"
#include "game/core/track/RoadSide.h"

namespace {

TEST(RoadGeometryTest, TheFiveLanesRunLeftToRightAndThreeOfThemAreDriven) {
    const auto& lanes = RoadLane::OrderedPositions();
    ASSERT_EQ(lanes.size(), 5u);
    const float x[] = {-1.8f, -0.9f, 0.0f, 0.9f, 1.8f};
    for (std::size_t i = 0; i < lanes.size(); ++i) EXPECT_EQ(lanes[i]->Position(), glm::vec3(x[i], 0.0f, 15.0f));
    // Pointers are compared here and below, so the named accessor must return the very object in
    // the list, not an equal one.
    EXPECT_EQ(lanes[0], RoadLane::Left());
    EXPECT_EQ(lanes[4], RoadLane::Right());
    EXPECT_EQ(RoadLane::CirculablePositions(),
              (std::vector<const RoadLane*>{RoadLane::Left(), RoadLane::Middle(), RoadLane::Right()}));
}

TEST(RoadGeometryTest, TheSidesAreNoMirrorImages) {
    ASSERT_EQ(RoadSide::OrderedSides()[0], RoadSide::Left());
    ASSERT_EQ(RoadSide::OrderedSides()[1], RoadSide::Right());
    EXPECT_EQ(RoadSide::Left()->Position(), glm::vec3(-3.0f, 0.0f, 12.0f));
    // The right side lies 4 further along z than the left (16 against 12) and has no turn, so
    // negating x alone does not turn one into the other.
    EXPECT_EQ(RoadSide::Right()->Position(), glm::vec3(3.0f, 0.0f, 16.0f));
    EXPECT_EQ(RoadSide::Left()->Angle(), glm::vec3(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(RoadSide::Right()->Angle(), glm::vec3(0.0f));
}

}  // namespace
