#include "tests/support/PassabilityCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testing_support::Blockage;
using testing_support::CarStates;
using testing_support::CarTuning;
using testing_support::FloorHazards;
using testing_support::Hazard;
using testing_support::JumpTuning;
using testing_support::PassabilityCheck;

constexpr float kLaneX[3] = {-1.8f, 0.0f, 1.8f};

// An obstacle `size` wide, high and deep standing on the road in lane 0, 1 or 2 at `row`
// (row 0 at the far end of the floor, z 15; row 30 at the near end, z -15).
Hazard At(int lane, int row, glm::vec3 size) {
    const glm::vec3 centre{kLaneX[lane], size.y / 2.0f, 15.0f - static_cast<float>(row)};
    return {centre - size / 2.0f, centre + size / 2.0f, row};
}
const glm::vec3 kCone{0.8f, 0.9f, 0.8f};
const glm::vec3 kBarrier{1.6f, 1.0f, 0.4f};
const glm::vec3 kBus{1.6f, 2.5f, 6.0f};

// A car 1.6 wide and 2.8 long that changes lanes at 9 units/s and cannot jump.
const CarTuning kCar{{1.6f, 1.2f, 2.8f}, 9.0f, std::nullopt};

const FloorHazards kEmpty;
// Cones across all three lanes at row 20.
const FloorHazards kConeWall{At(0, 20, kCone), At(1, 20, kCone), At(2, 20, kCone)};
// Only the right lane is open at row 24 and only the left one at row 16: a full change from
// right to left within 8 units.
const FloorHazards kMaze{At(0, 24, kBarrier), At(1, 24, kBarrier), At(1, 16, kBarrier), At(2, 16, kBarrier)};

// A floor driven alone from `lane`; the blockage when no way is left.
std::optional<Blockage> Stopped(const CarTuning& car, float speed, const FloorHazards& floor, int lane) {
    const PassabilityCheck check(car, speed);
    Blockage where;
    const CarStates out = check.Drive(check.Entering(lane), {&floor, &kEmpty}, nullptr, &where);
    if (!out.empty()) return std::nullopt;
    return where;
}

TEST(PassabilityCheckTest, AnObstacleInEveryLaneStopsAGroundedCarAtItsRowWhateverItsLane) {
    for (int lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(lane);
        const std::optional<Blockage> where = Stopped(kCar, 5.0f, kConeWall, lane);
        ASSERT_TRUE(where.has_value());
        EXPECT_EQ(where->floor, 0u);
        EXPECT_EQ(where->row, 20);
    }
}

TEST(PassabilityCheckTest, AChangeAcrossTheRoadWithin8UnitsHoldsOnlyAtLowSpeed) {
    // 3.2 units across at 9 units/s (the car is 1.6 wide) take 0.36 s; the car has 4.8 units
    // between clearing row 24 and reaching row 16, so about 14 units/s is the limit.
    struct Case {
        float speed;
        bool passes;
    };
    for (const Case& c : {Case{8.0f, true}, Case{13.0f, true}, Case{15.0f, false}, Case{20.0f, false}}) {
        SCOPED_TRACE(c.speed);
        const std::optional<Blockage> where = Stopped(kCar, c.speed, kMaze, 2);
        EXPECT_EQ(!where.has_value(), c.passes);
        if (where) {
            EXPECT_EQ(where->row, 16);
        }
    }
    // Moving sideways twice as fast halves the time the change takes.
    CarTuning quick = kCar;
    quick.sidewaysSpeed = 18.0f;
    EXPECT_FALSE(Stopped(quick, 20.0f, kMaze, 2).has_value());
}

TEST(PassabilityCheckTest, AJumpClearsAConeWallOnlyWhenTheCarStaysUpLongEnoughOverIt) {
    // Up at 12 units/s under a gravity of 40: above the cones' 0.9 for 0.43 s, while the car
    // (2.8 long) takes 3.6 units to pass a cone 0.8 deep.
    CarTuning jumper = kCar;
    jumper.jump = JumpTuning{40.0f, 12.0f};
    EXPECT_FALSE(Stopped(jumper, 10.0f, kConeWall, 1).has_value());
    EXPECT_TRUE(Stopped(jumper, 5.0f, kConeWall, 1).has_value()) << "too slow to get over in one jump";
    EXPECT_TRUE(Stopped(kCar, 10.0f, kConeWall, 1).has_value()) << "no jump without its values";
}

TEST(PassabilityCheckTest, TheFloorBehindStillReachesTheCarsRear) {
    // A bus in the left and middle lanes at the far end of the floor behind keeps the car in
    // the right lane until its rear is clear, by which time it meets a barrier there.
    const FloorHazards busses{At(0, 3, kBus), At(1, 3, kBus)};
    const FloorHazards barrierRight{At(2, 29, kBarrier)};
    const PassabilityCheck check(kCar, 5.0f);

    EXPECT_FALSE(check.Drive(check.Entering(2), {&barrierRight}).empty());
    Blockage where;
    EXPECT_TRUE(check.Drive(check.Entering(2), {&barrierRight}, &busses, &where).empty());
    EXPECT_FALSE(where.behind);
    EXPECT_EQ(where.row, 29);
}

TEST(PassabilityCheckTest, AnOpenFloorLeavesEveryLaneOpenAndAForcedOneDoesNot) {
    const PassabilityCheck check(kCar, 10.0f);
    const FloorHazards rightOnlyAtTheEnd{At(0, 1, kBarrier), At(1, 1, kBarrier)};

    EXPECT_TRUE(check.Drive(check.Entering(0), {&kEmpty}).HoldsEveryLane());
    const CarStates forced = check.Drive(check.Entering(0), {&rightOnlyAtTheEnd});
    ASSERT_FALSE(forced.empty());
    EXPECT_FALSE(forced.HoldsEveryLane());
}

}  // namespace
