/*
 * Defines the three shared lanes and the table of their neighbours. Lanes are told apart by
 * address, not by value, which is why they cannot be copied.
 */
#include "game/opponents/LanePosition.h"

#include "game/opponents/MovementDirection.h"

// A zero threshold makes a slide to a side lane run the full 1.8, while one to the middle ends
// within 0.25 of the centre.
const LanePosition LanePosition::Left{-1.8f, 0.0f, 0.0f};
const LanePosition LanePosition::Middle{0.0f, 0.25f, 0.15f};
const LanePosition LanePosition::Right{1.8f, 0.0f, 0.0f};

namespace {

struct LaneSteps {
    const LanePosition* right;
    const LanePosition* left;
};

// An edge lane names itself as its outer neighbour, so stepping right from Right returns Right and
// the mover sees no change.
const LaneSteps& StepsFrom(const LanePosition& lane) {
    static const LaneSteps availableLanesFromLeft{&LanePosition::Middle, &LanePosition::Left};
    static const LaneSteps availableLanesFromMiddle{&LanePosition::Right, &LanePosition::Left};
    static const LaneSteps availableLanesFromRight{&LanePosition::Right, &LanePosition::Middle};
    if (&lane == &LanePosition::Left) return availableLanesFromLeft;
    if (&lane == &LanePosition::Right) return availableLanesFromRight;
    return availableLanesFromMiddle;
}

}  // namespace

const LanePosition& LanePosition::LaneOn(const MovementDirection* direction) const {
    if (direction == &MovementDirection::Right) return *StepsFrom(*this).right;
    if (direction == &MovementDirection::Left) return *StepsFrom(*this).left;
    return *this;
}
