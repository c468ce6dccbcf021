#pragma once

#include "game/player/Controller.h"

class LanePosition;

// The two sideways directions of a one-lane step, as shared instances; no direction is null.
class MovementDirection {
public:
    static const MovementDirection Right;
    static const MovementDirection Left;

    MovementDirection() = default;
    MovementDirection(const MovementDirection&) = delete;
    MovementDirection& operator=(const MovementDirection&) = delete;

    // Compares lanes by their place from left to right (Left 0, Middle 1, Right 2, anything else 3).
    class MovementDirectionHelper {
    public:
        explicit MovementDirectionHelper(int fromIndex) : fromIndex_(fromIndex) {}
        // The direction of the step towards `target`; null when it is the same place.
        const MovementDirection* To(const LanePosition& target) const;
        // The car's lanes in their own left-to-right order, Null last: not the enumeration's values.
        const MovementDirection* To(Controller::Position target) const;

    private:
        const MovementDirection* Towards(int targetIndex) const;
        int fromIndex_;
    };

    static MovementDirectionHelper From(const LanePosition& fromLane);
};
