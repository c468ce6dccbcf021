#include "engine/tasks/Task.h"

#include "engine/core/Log.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
    // A failing task ends; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("task '{}' ended with an exception: {}", state ? state->name : std::string(), e.what());
    } catch (...) {
        Log::Error("task '{}' ended with an unknown exception", state ? state->name : std::string());
    }
}

bool Task::Awaiter::await_suspend(Handle parent) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler || !parent.promise().state) return false;
    return scheduler->StartChild(parent.promise().state, child.Release());
}

}  // namespace engine
