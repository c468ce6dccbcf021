#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/services/TimeOutEventHandler.h"
#include "game/core/services/Timer.h"

namespace Orvane::Timer {

// Countdowns in seconds of running play: they advance only while the run's gate
// (GameController::PlayerIsRunning) is open, so the menu, a pause, a crash and the save-me
// offer hold them. Each timer belongs to the object that registered it, which removes
// all of its timers at once; there is no handle to cancel a single one.
//
// The owner is held weakly: the timers of a destroyed owner are never advanced or called
// and go at the end of the frame. A callback may add and remove timers: an added timer
// is reached in the same pass and counts that frame's time at once, a removed one is not
// reached again, and the timers after it are all still reached. A timer added by a timer
// that was itself added in the pass waits for the next frame: otherwise a callback that
// re-adds a timer no longer than the frame would fire again and again without end.
class TimerManager : public engine::Behaviour {
    BV_COMPONENT(TimerManager)
public:
    struct OwnedTimer {
        engine::Handle<engine::Object> owner;
        std::shared_ptr<Timer> timer;  // shared: a callback may remove the timer that is calling it
        std::uint64_t addedInPass = 0;  // the advancing pass that added it; 0 between passes
        bool waitsForNextPass = false;
    };

    static TimerManager* instance;
    static TimerManager* Instance() { return instance; }

    // Every live timer, in the order of registration.
    std::vector<OwnedTimer> timers;

    // A timer of `timeOut` seconds, 0 counted so far. A timer without an owner is refused.
    void AddTimer(float timeOut, TimeOutEventHandler timeOutCallback, engine::Object* timerOwner, bool periodic);
    void RemoveAllTimersFrom(const engine::Object* owner);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static bool PlayerIsRunning();
    void AdvanceTimers(float deltaTime);
    // Timers that are gone are kept for the next AddTimer, so a steady run allocates none.
    std::shared_ptr<Timer> MakeTimer(float timeOut, TimeOutEventHandler timeOutCallback, bool periodic);
    void Recycle(std::shared_ptr<Timer>& timer);

    // Only records no one else holds: one still running its callback is left to go by itself.
    std::vector<std::shared_ptr<Timer>> spare_;

    // The index the advancing walk visits next; removals before it move it down.
    std::size_t next_ = 0;
    std::uint64_t pass_ = 0;
    bool walking_ = false;
    bool firingTimerAddedInPass_ = false;
};

}  // namespace Orvane::Timer
