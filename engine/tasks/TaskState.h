#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tasks/Task.h"

namespace engine {

class Behaviour;

// What a suspended task waits for.
enum class WaitKind { None, NextFrame, Seconds, Until, While, FixedUpdate, EndOfFrame, Child };

// The scheduler's record of one running task.
class TaskState {
public:
    Task::Handle handle{};
    Behaviour* owner = nullptr;
    std::string_view name;   // set when started by name (kept by the scheduler); StopCoroutine(name) matches it
    bool startedByName = false;

    WaitKind wait = WaitKind::None;
    std::int64_t waitFrame = 0;      // frame in which the wait began
    std::uint64_t waitSerial = 0;    // orders fixed-step and end-of-frame waits
    double deadline = 0.0;
    std::function<bool()> predicate;
    TaskState* child = nullptr;      // the task this one awaits
    TaskState* parent = nullptr;     // the task awaiting this one

    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

}  // namespace engine
