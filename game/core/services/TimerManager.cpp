/*
 * Registers countdowns per owner, advances them in Update and clears the finished ones in
 * LateUpdate. Update works only while the run's gate is open, whereas LateUpdate sweeps
 * regardless, so timers of destroyed owners go during a pause too. AdvanceTimers and AddTimer
 * share pass_, walking_ and firingTimerAddedInPass_, by which a timer added from a callback is
 * told from an older one. Timer records taken out of the list go through Recycle to MakeTimer for
 * reuse.
 */
#include "game/core/services/TimerManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"

namespace Orvane::Timer {

TimerManager* TimerManager::instance = nullptr;

void TimerManager::Awake() { instance = this; }

void TimerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TimerManager::AddTimer(float timeOut, TimeOutEventHandler timeOutCallback, engine::Object* timerOwner,
                            bool periodic) {
    if (!timerOwner) {
        engine::Log::Warn("TimerManager: a timer of {} s without an owner is ignored", timeOut);
        return;
    }
    timers.push_back({timerOwner, MakeTimer(timeOut, std::move(timeOutCallback), periodic), walking_ ? pass_ : 0,
                      firingTimerAddedInPass_});
}

std::shared_ptr<Timer> TimerManager::MakeTimer(float timeOut, TimeOutEventHandler timeOutCallback, bool periodic) {
    if (spare_.empty()) return std::make_shared<Timer>(timeOut, std::move(timeOutCallback), periodic);
    std::shared_ptr<Timer> timer = std::move(spare_.back());
    spare_.pop_back();
    *timer = Timer(timeOut, std::move(timeOutCallback), periodic);
    return timer;
}

void TimerManager::Recycle(std::shared_ptr<Timer>& timer) {
    // A count above 1 means someone, such as AdvanceTimers, still holds the timer; reusing it
    // could overwrite the callback being run.
    if (timer.use_count() != 1) return;
    timer->timeOutCallback = nullptr;  // what the callback captured goes now, not at the next AddTimer
    spare_.push_back(std::move(timer));
}

void TimerManager::RemoveAllTimersFrom(const engine::Object* owner) {
    if (!owner) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].owner.get() == owner) {
            if (i < next_) --next_;  // so the walk does not skip the timer that moves into this place
            Recycle(timers[i].timer);
        } else {
            if (kept != i) timers[kept] = std::move(timers[i]);
            ++kept;
        }
    }
    timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(kept), timers.end());
}

bool TimerManager::PlayerIsRunning() {
    const GameController* run = GameController::Instance();
    return run && run->PlayerIsRunning();
}

void TimerManager::Update() {
    if (PlayerIsRunning()) AdvanceTimers(engine::Time::deltaTime());
}

void TimerManager::AdvanceTimers(float deltaTime) {
    // The numbering starts at 1, so the 0 given to timers added outside a walk matches no pass.
    ++pass_;
    walking_ = true;
    // The length is read again at every step: callbacks add and remove timers.
    for (next_ = 0; next_ < timers.size();) {
        const OwnedTimer& entry = timers[next_++];
        const bool addedInThisPass = entry.addedInPass == pass_;
        // With A registered earlier: A fires and adds B, which is still counted in this pass; B
        // fires and adds C, which waits, and runs in the next pass because its number no longer
        // matches.
        if (!entry.owner || (addedInThisPass && entry.waitsForNextPass)) continue;
        // An own copy: a callback that adds timers can move the vector's storage and leave `entry`
        // dangling, so nothing below reads it.
        const std::shared_ptr<Timer> timer = entry.timer;
        firingTimerAddedInPass_ = addedInThisPass;
        timer->UpdateTimer(deltaTime);
    }
    firingTimerAddedInPass_ = false;
    walking_ = false;
    next_ = 0;
}

void TimerManager::LateUpdate() {
    std::size_t kept = 0;
    for (OwnedTimer& entry : timers) {
        if (!entry.owner || entry.timer->TimerOutOfDate()) Recycle(entry.timer);
        else if (&timers[kept++] != &entry) timers[kept - 1] = std::move(entry);
    }
    timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(kept), timers.end());
}

BV_REFLECT(TimerManager, engine::Behaviour)

}  // namespace Orvane::Timer
