/*
 * Turns a pair of lanes into the direction of the step between them by comparing left-to-right
 * indices. Both lane types map to the same indices, so a boss lane can be compared with a player
 * position.
 */
#include "game/opponents/MovementDirection.h"

#include "game/opponents/LanePosition.h"

const MovementDirection MovementDirection::Right;
const MovementDirection MovementDirection::Left;

namespace {

int IndexOf(const LanePosition& lane) {
    if (&lane == &LanePosition::Left) return 0;
    if (&lane == &LanePosition::Middle) return 1;
    if (&lane == &LanePosition::Right) return 2;
    // Ranks as right of the known lanes, so an unknown target gives Right; from the right lane
    // that step leads nowhere.
    return 3;
}

int IndexOf(Controller::Position lane) {
    switch (lane) {
        case Controller::Position::Left: return 0;
        case Controller::Position::Middle: return 1;
        case Controller::Position::Right: return 2;
        default: return 3;
    }
}

}  // namespace

MovementDirection::MovementDirectionHelper MovementDirection::From(const LanePosition& fromLane) {
    return MovementDirectionHelper(IndexOf(fromLane));
}

// Only the order counts, not the distance: from 2 to 0 gives Left, just as from 1 to 0 does.
const MovementDirection* MovementDirection::MovementDirectionHelper::Towards(int targetIndex) const {
    if (targetIndex == fromIndex_) return nullptr;
    return targetIndex > fromIndex_ ? &MovementDirection::Right : &MovementDirection::Left;
}

const MovementDirection* MovementDirection::MovementDirectionHelper::To(const LanePosition& target) const {
    return Towards(IndexOf(target));
}

const MovementDirection* MovementDirection::MovementDirectionHelper::To(Controller::Position target) const {
    return Towards(IndexOf(target));
}
