/*
 * Adds up time and fires in the same update that reaches the length.
 */
#include "game/core/services/Timer.h"

#include <utility>

namespace Orvane::Timer {

Timer::Timer(float timeOut, TimeOutEventHandler timeOutCallback, bool isPeriodic)
    : timeOutCallback(std::move(timeOutCallback)), timeOut(timeOut), isPeriodic(isPeriodic) {}

void Timer::UpdateTimer(float deltaTime) {
    if (TimerOutOfDate()) return;
    timePassedSinceTimerStart += deltaTime;
    if (TimerOutOfDate()) Fire();
}

void Timer::Fire() {
    if (timeOutCallback) timeOutCallback();
    // Keeps the overshoot: with a length of 1 s, 1.25 s counted leave 0.25 s.
    if (isPeriodic) timePassedSinceTimerStart -= timeOut;
}

}  // namespace Orvane::Timer
