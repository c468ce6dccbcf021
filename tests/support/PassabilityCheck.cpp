/*
 * Finds out whether a car can get through rows of obstacles by moving all its possible positions
 * at once, as bit masks, instead of trying routes one by one. The constructor fixes the sideways
 * lattice and the heights of a jump, Entering makes a start set, and Drive advances the set frame
 * by frame, clearing blocked positions until the floors end or nothing is left. The set that comes
 * back can go into the next Drive of the same car, so a long road can be checked in pieces.
 */
#include "tests/support/PassabilityCheck.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr int kLanes = CarStates::kLanes;

// The mask after one sideways step of every position towards lattice position `goal`.
std::uint32_t StepTowards(std::uint32_t mask, int goal) {
    // Bits below the goal move up, bits above it move down, and the goal's own bit stays. With
    // goal 2, positions 0, 1 and 4 become 1, 2 and 3.
    const std::uint32_t at = 1u << goal;
    const std::uint32_t below = mask & (at - 1u);
    const std::uint32_t above = mask & ~((at << 1) - 1u);
    return (below << 1) | (above >> 1) | (mask & at);
}

}  // namespace

// Also true for a default-constructed set, which has no phases.
bool CarStates::empty() const {
    for (const auto& lanes : masks)
        for (std::uint32_t mask : lanes)
            if (mask) return false;
    return true;
}

bool CarStates::HoldsEveryLane() const {
    if (masks.empty()) return false;
    // Looks for each lane's own centre in the ground phase: bits 0, 12 and 24 when a lane is 12
    // steps wide.
    for (int lane = 0; lane < kLanes; ++lane)
        if (!(masks[0][static_cast<std::size_t>(lane)] & (1u << (lane * stepsPerLane)))) return false;
    return true;
}

PassabilityCheck::PassabilityCheck(const CarTuning& car, float speed) : car_(car), speed_(speed) {
    // At the default sideways speed of 9 a frame moves the car 0.15, so a lane of 1.8 is 12 steps
    // and the lattice runs from 0 to 24.
    const float steps = kLaneWidth / (car.sidewaysSpeed * kFrame);
    stepsPerLane_ = static_cast<int>(std::lround(steps));
    // The tolerance absorbs float rounding. The highest position, 2 * stepsPerLane_, needs a bit
    // in a 32-bit mask, which limits a lane to 15 steps.
    if (stepsPerLane_ < 1 || std::abs(steps - static_cast<float>(stepsPerLane_)) > 1e-3f || 2 * stepsPerLane_ >= 32)
        throw std::invalid_argument("the sideways speed must move the car a whole fraction of a lane per frame");
    heights_.push_back(0.0f);
    if (car.jump) {
        // The jump frame starts on the ground, so gravity first acts in the frame after.
        float rise = car.jump->jumpValue;
        float height = rise * kFrame;
        // Stores one height per frame in the air. With jumpValue 3 and gravity 75 the rise runs 3,
        // 1.75, 0.5, -0.75, -2, and the next, -3.25, would take the car below the road, so there
        // are five air phases. Gravity has to be positive for a jump to end.
        while (height > 0.0f) {
            heights_.push_back(height);
            rise -= car.jump->gravity * kFrame;
            height += rise * kFrame;
        }
    }
}

CarStates PassabilityCheck::Entering(int lane) const {
    CarStates states;
    states.stepsPerLane = stepsPerLane_;
    states.masks.assign(heights_.size(), {0u, 0u, 0u});
    states.masks[0][static_cast<std::size_t>(lane)] = 1u << (lane * stepsPerLane_);
    return states;
}

CarStates PassabilityCheck::EnteringAnyLane() const {
    CarStates states = Entering(0);
    for (int lane = 1; lane < kLanes; ++lane) states.masks[0][static_cast<std::size_t>(lane)] = 1u << (lane * stepsPerLane_);
    return states;
}

std::uint32_t PassabilityCheck::AcrossMask(const Hazard& hazard) const {
    const float step = kLaneWidth / static_cast<float>(stepsPerLane_);
    std::uint32_t mask = 0;
    // Position i has its centre at x = -1.8 + i * step. The default car, 1.4 wide, meets an
    // obstacle from x -0.4 to 0.4 at positions 5 to 19 of 0 to 24.
    for (int i = 0; i <= 2 * stepsPerLane_; ++i) {
        const float x = -kLaneWidth + step * static_cast<float>(i);
        if (x - car_.box.x / 2.0f < hazard.max.x && x + car_.box.x / 2.0f > hazard.min.x) mask |= 1u << i;
    }
    return mask;
}

// The last air phase is followed by the ground, phase 0.
std::size_t PassabilityCheck::NextPhase(std::size_t phase) const { return phase + 1 < heights_.size() ? phase + 1 : 0; }

std::uint32_t PassabilityCheck::Blocked(const std::vector<PlacedHazard>& hazards, float carZ, std::size_t phase,
                                        std::uint32_t wanted, const PlacedHazard** first) const {
    const float bottom = heights_[phase];
    std::uint32_t blocked = 0;
    for (const PlacedHazard& h : hazards) {
        if (h.box.min.z >= carZ + car_.box.z / 2.0f || h.box.max.z <= carZ - car_.box.z / 2.0f) continue;
        // Boxes that only touch do not meet, so a car whose underside is level with an obstacle's
        // top passes over it.
        if (h.box.min.y >= bottom + car_.box.y || h.box.max.y <= bottom) continue;
        // An obstacle found earlier is kept, also across calls for several phases.
        if (first && !*first && (h.lanes & wanted)) *first = &h;
        blocked |= h.lanes;
    }
    return blocked;
}

CarStates PassabilityCheck::Drive(const CarStates& from, const std::vector<const FloorHazards*>& floors,
                                  const FloorHazards* behind, Blockage* blockage) const {
    // The first floor's near end is z = 0 here; floor j spans 32j to 32(j + 1).
    std::vector<PlacedHazard> hazards;
    const auto place = [&](const FloorHazards& floor, float offset, Blockage where) {
        for (Hazard h : floor) {
            h.min.z += offset;
            h.max.z += offset;
            where.row = h.row;
            // The sideways mask depends only on x, so it is worked out once here and reused in
            // every frame.
            hazards.push_back({h, AcrossMask(h), where});
        }
    };
    if (behind) place(*behind, -kFloorLength / 2.0f, Blockage{true, 0, 0});
    for (std::size_t j = 0; j < floors.size(); ++j)
        place(*floors[j], kFloorLength * static_cast<float>(j) + kFloorLength / 2.0f, Blockage{false, j, 0});

    const float step = speed_ * kFrame;
    const float end = kFloorLength * static_cast<float>(floors.size());
    CarStates states = from;
    // Starting where the previous drive's last frame ended keeps the frame positions the same as
    // in one unbroken drive.
    float front = from.overshoot;
    while (front < end) {
        front += step;
        const float carZ = front - car_.box.z / 2.0f;
        CarStates next;
        next.stepsPerLane = stepsPerLane_;
        next.masks.assign(heights_.size(), {0u, 0u, 0u});
        for (std::size_t phase = 0; phase < heights_.size(); ++phase) {
            for (int lane = 0; lane < kLanes; ++lane) {
                const std::uint32_t mask = states.masks[phase][static_cast<std::size_t>(lane)];
                if (!mask) continue;
                // Each state branches into keeping its lane or heading for a neighbour, in the air
                // as well; from the left lane the targets are 0 and 1.
                for (int target = std::max(0, lane - 1); target <= std::min(kLanes - 1, lane + 1); ++target) {
                    const std::uint32_t moved = StepTowards(mask, target * stepsPerLane_);
                    // On the ground a lane input and a jump are two inputs, so never in one frame.
                    next.masks[phase == 0 ? 0 : NextPhase(phase)][static_cast<std::size_t>(target)] |= moved;
                    if (phase == 0 && target == lane && heights_.size() > 1)
                        next.masks[1][static_cast<std::size_t>(target)] |= moved;
                }
            }
        }
        bool alive = false;
        std::uint32_t wanted = 0;  // where the car would have been, for naming what stopped it
        for (std::size_t phase = 0; phase < heights_.size(); ++phase) {
            const std::uint32_t blocked = Blocked(hazards, carZ, phase, 0, nullptr);
            for (std::uint32_t& mask : next.masks[phase]) {
                // Collected before the blocked bits are cleared, since afterwards a dead end has
                // no positions left to ask about.
                wanted |= mask;
                mask &= ~blocked;
                alive = alive || mask;
            }
        }
        if (!alive) {
            if (blockage) {
                const PlacedHazard* first = nullptr;
                // Searches the same frame again from the ground phase upwards, now with the wanted
                // positions, to name an obstacle. Blockage is written only on a dead end, so a
                // drive that gets through leaves the caller's value alone.
                for (std::size_t phase = 0; phase < heights_.size() && !first; ++phase)
                    Blocked(hazards, carZ, phase, wanted, &first);
                *blockage = first ? first->where : Blockage{};
            }
            return next;
        }
        states = std::move(next);
    }
    // At speed 42 a frame covers 0.7, so after one floor the front stands at 32.2 and about 0.2
    // carries over.
    states.overshoot = front - end;
    return states;
}

}  // namespace testing_support
