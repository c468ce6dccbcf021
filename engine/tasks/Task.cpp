/*
 * Ties a coroutine frame to the current scheduler: its memory, the exceptions that escape it and
 * the tasks it awaits. Where no scheduler is current, frames come from the heap and an awaited
 * task is not started.
 */
#include "engine/tasks/Task.h"

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

void* Task::promise_type::operator new(std::size_t size) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    return scheduler ? scheduler->frames().Allocate(size) : FramePool::AllocateUnpooled(size);
}

void Task::promise_type::operator delete(void* frame) noexcept { FramePool::Deallocate(frame); }

// After this returns the coroutine is at its final suspend point, so the scheduler finishes it
// like any other.
void Task::promise_type::unhandled_exception() {
    // A failing task ends; the frame goes on, unless the error is one the program cannot run past.
    const std::string task = "task " + (state ? TaskScheduler::Describe(*state) : std::string("not yet started"));
    try {
        throw;
    } catch (const FatalError& e) {
        Log::Exception(task + " ended with an exception: " + e.what(), task);
        if (TaskScheduler* scheduler = TaskScheduler::Current()) scheduler->Fail(std::current_exception());
    } catch (const std::exception& e) {
        Log::Exception(task + " ended with an exception: " + e.what(), task);
    } catch (...) {
        Log::Exception(task + " ended with an unknown exception", task);
    }
}

bool Task::Awaiter::await_suspend(Handle parent) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    // False lets the parent go on without suspending; the child has not been released, so its Task
    // still destroys it.
    if (!scheduler || !parent.promise().state) return false;
    return scheduler->StartChild(parent.promise().state, child.Release());
}

}  // namespace engine
