#pragma once

#include "game/core/services/TimeOutEventHandler.h"

namespace Orvane::Timer {

// One countdown of the timer service. A timer is out of date once the time counted has
// reached its length; one whose length is 0 or less is out of date from the start.
class Timer {
public:
    Timer(float timeOut, TimeOutEventHandler timeOutCallback, bool isPeriodic);

    TimeOutEventHandler timeOutCallback;
    float timeOut = 0.0f;
    float timePassedSinceTimerStart = 0.0f;
    bool isPeriodic = false;

    // Counts `deltaTime` unless already out of date, and fires when that brings it to its
    // length; a periodic timer then starts its next period with what was left over.
    void UpdateTimer(float deltaTime);
    bool TimerOutOfDate() const { return timeOut <= timePassedSinceTimerStart; }

private:
    void Fire();
};

}  // namespace Orvane::Timer
