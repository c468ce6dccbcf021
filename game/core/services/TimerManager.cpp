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
    timers.push_back({timerOwner, std::make_shared<Timer>(timeOut, std::move(timeOutCallback), periodic),
                      walking_ ? pass_ : 0, firingTimerAddedInPass_});
}

void TimerManager::RemoveAllTimersFrom(const engine::Object* owner) {
    if (!owner) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].owner.get() == owner) {
            if (i < next_) --next_;  // so the walk does not skip the timer that moves into this place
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
    ++pass_;
    walking_ = true;
    // The length is read again at every step: callbacks add and remove timers.
    for (next_ = 0; next_ < timers.size();) {
        const OwnedTimer& entry = timers[next_++];
        const bool addedInThisPass = entry.addedInPass == pass_;
        if (!entry.owner || (addedInThisPass && entry.waitsForNextPass)) continue;
        const std::shared_ptr<Timer> timer = entry.timer;
        firingTimerAddedInPass_ = addedInThisPass;
        timer->UpdateTimer(deltaTime);
    }
    firingTimerAddedInPass_ = false;
    walking_ = false;
    next_ = 0;
}

void TimerManager::LateUpdate() {
    std::erase_if(timers, [](const OwnedTimer& entry) { return !entry.owner || entry.timer->TimerOutOfDate(); });
}

BV_REFLECT(TimerManager, engine::Behaviour)

}  // namespace Orvane::Timer
