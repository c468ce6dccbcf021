#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace testing_support {

// The box of an obstacle on a floor, in the floor's own coordinates: x across the road, y up
// from the road, z along it; a floor spans z -16 to 16. `row` names it in messages.
struct Hazard {
    glm::vec3 min;
    glm::vec3 max;
    int row = 0;
};
using FloorHazards = std::vector<Hazard>;

struct JumpTuning {
    float gravity = 0.0f;    // downward acceleration in the air
    float jumpValue = 0.0f;  // vertical speed a jump starts with
    bool operator==(const JumpTuning&) const = default;
};

// What a car can do on the three lanes: its box (width, height, length; centred on its
// position, standing on the road), how fast it moves sideways towards the lane it heads for,
// and, when it has them, its jump's values. The defaults: a box as large as the cars that drive
// on the road as obstacles, and the design's sideways speed of a lane change.
struct CarTuning {
    glm::vec3 box{1.4f, 1.2f, 2.8f};
    float sidewaysSpeed = 9.0f;
    std::optional<JumpTuning> jump;
    bool operator==(const CarTuning&) const = default;
};

// Every state a car driving at one speed can be in as its front reaches a floor boundary, by
// any way it may have driven so far: the lane it heads for, how far across it is, how long it
// has been in the air, and how far past the boundary the last frame took it.
class CarStates {
public:
    static constexpr int kLanes = 3;

    bool empty() const;
    // The car stands centred and on the ground in each lane; a way from here is at least as
    // free as a way from a fresh start in any lane.
    bool HoldsEveryLane() const;
    bool operator==(const CarStates&) const = default;

private:
    friend class PassabilityCheck;
    // masks[phase][lane heading for]: bit i set when the car's centre can stand i sideways
    // steps right of the left lane's centre.
    std::vector<std::array<std::uint32_t, kLanes>> masks;
    int stepsPerLane = 0;
    float overshoot = 0.0f;
};

// Where the last ways of a drive ended: the obstacle the car could no longer avoid, by its row
// and its floor (the floor behind, or one of the floors driven).
struct Blockage {
    bool behind = false;
    std::size_t floor = 0;
    int row = 0;
};

// Drives a car at one speed over consecutive floors in steps of one game frame (1/60 s), the
// way the car moves: each frame at most one input (a lane to the left or right of the one it
// heads for, or a jump from the ground), then a sideways step of sidewaysSpeed/60 towards that
// lane's centre, the forward step and, in the air, the jump's rise and fall. A state whose
// box overlaps an obstacle's box is dropped. The lane centres must lie a whole number of
// sideways steps apart.
class PassabilityCheck {
public:
    static constexpr float kFloorLength = 32.0f;
    static constexpr float kLaneWidth = 1.8f;
    static constexpr float kFrame = 1.0f / 60.0f;

    PassabilityCheck(const CarTuning& car, float speed);

    // The car centred in lane 0 (left), 1 (middle) or 2 (right), on the ground, its front at
    // the near end of the first floor.
    CarStates Entering(int lane) const;
    // Every lane at once.
    CarStates EnteringAnyLane() const;

    // The states as the front reaches the far end of the last of `floors`, driving on from
    // `from`. `behind` is the floor before the first, whose obstacles still reach the car's
    // rear; it may be null. When no way is left, the result is empty and `blockage` (when
    // given) says where.
    CarStates Drive(const CarStates& from, const std::vector<const FloorHazards*>& floors,
                    const FloorHazards* behind = nullptr, Blockage* blockage = nullptr) const;

    float speed() const { return speed_; }

private:
    struct PlacedHazard {
        Hazard box;
        std::uint32_t lanes;  // the lattice positions at which the car's box meets it across
        Blockage where;
    };

    // The positions at which the car's box meets an obstacle with its centre at z `carZ`; `first`,
    // when given, gets the first obstacle met at one of the `wanted` positions.
    std::uint32_t Blocked(const std::vector<PlacedHazard>& hazards, float carZ, std::size_t phase, std::uint32_t wanted,
                          const PlacedHazard** first) const;
    std::size_t NextPhase(std::size_t phase) const;
    std::uint32_t AcrossMask(const Hazard& hazard) const;

    CarTuning car_;
    float speed_;
    int stepsPerLane_;
    std::vector<float> heights_;  // the car's height above the road in each phase; 0 on the ground
};

}  // namespace testing_support
