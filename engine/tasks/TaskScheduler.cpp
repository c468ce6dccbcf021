/*
 * Runs coroutine tasks and delayed method calls for behaviours. Start and StartChild list a new
 * state in tasks_ and with its owner, then Resume runs it to its next wait; ResumeFrame and
 * ResumeWaiting later pick the tasks whose wait is over. A task that ends or is stopped leaves its
 * owner's list at once, but its state stays in tasks_ until Compact. An error held in failure_ is
 * rethrown at the end of Start and of both passes.
 */
#include "engine/tasks/TaskScheduler.h"

#include <utility>
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace engine {

TaskScheduler::TaskScheduler() : frames_(new FramePool) { current_ = this; }

TaskScheduler::~TaskScheduler() {
    // Destroying a suspended frame runs the destructors of its locals, so it is done while the
    // scheduler's members still exist.
    for (auto& t : tasks_) ReleaseFrame(t.get());
    // Another scheduler may have become current since, and must stay so.
    if (current_ == this) current_ = nullptr;
}

std::shared_ptr<TaskState> TaskScheduler::NewState(Task::Handle handle, Behaviour* owner, std::string_view name,
                                                   bool byName) {
    auto state = std::allocate_shared<TaskState>(FramePoolAllocator<TaskState>(frames_.get()));
    state->handle = handle;
    // Through this pointer await_suspend finds the awaiting task and unhandled_exception can name
    // the failed one.
    handle.promise().state = state.get();
    state->owner = owner;
    if (!name.empty()) {
        // Each distinct name is stored once, so starting a task again under the same name adds no
        // entry.
        auto it = names_.find(name);
        if (it == names_.end()) it = names_.emplace(name).first;
        state->name = *it;
    }
    state->startedByName = byName;
    tasks_.push_back(state);
    return state;
}

std::string TaskScheduler::Describe(const TaskState& state) {
    std::string owner = "with no owner";
    if (const Behaviour* b = state.owner)
        owner = "of '" + (b->gameObject() ? b->gameObject()->name : std::string("?")) + "' (" + TypeName(typeid(*b)) + ")";
    if (state.name.empty()) return "started by handle " + owner;
    return "'" + std::string(state.name) + "' " + owner;
}

TaskHandle TaskScheduler::Start(Behaviour* owner, Task task, std::string_view name, bool byName) {
    if (!task.valid()) return {};
    auto state = NewState(task.Release(), owner, name, byName);
    // Listed before it runs, so a StopAll from within its first step finds it.
    Track(state.get());
    Resume(state.get());
    RethrowFailure();
    return state;
}

void TaskScheduler::RethrowFailure() {
    if (!failure_) return;
    // Cleared before the throw, or the next pass would throw the same error again.
    std::exception_ptr error = std::exchange(failure_, nullptr);
    std::rethrow_exception(error);
}

bool TaskScheduler::StartChild(TaskState* parent, Task::Handle child) {
    auto state = NewState(child, parent->owner, parent->name, parent->startedByName);
    Track(state.get());
    // The parent is linked only after this step. A child that ends at once thus has no parent for
    // Finish to resume, which matters because that parent is still running.
    Resume(state.get());
    if (state->finished) return false;  // ended in its first step: the parent goes straight on
    parent->wait = WaitKind::Child;
    parent->child = state.get();
    state->parent = parent;
    return true;
}

void TaskScheduler::Resume(TaskState* state) {
    // Cleared before the step, since the step itself sets the next wait, as StartChild does.
    state->wait = WaitKind::None;
    state->running = true;
    // Calls nest: a child's first step runs inside its parent's, so the previous value is put
    // back.
    TaskScheduler* previous = current_;
    current_ = this;
    state->handle.resume();
    current_ = previous;
    state->running = false;
    // Stopped during its own step: StopState did the bookkeeping but had to leave the frame, which
    // was in use.
    if (state->stopRequested) ReleaseFrame(state);
    else if (state->handle.done()) Finish(state);
}

void TaskScheduler::Track(TaskState* state) {
    if (state->owner) state->owner->ownedTasks_.push_back(state);
}

void TaskScheduler::Untrack(TaskState* state) {
    if (!state->owner) return;
    state->owner->ownedTasks_.erase(state);
    state->owner = nullptr;  // the owner may be destroyed from now on
}

void TaskScheduler::Finish(TaskState* state) {
    state->finished = true;
    Untrack(state);
    ReleaseFrame(state);
    needsCompact_ = true;
    TaskState* parent = state->parent;
    state->parent = nullptr;
    if (parent && parent->child == state && !parent->finished) {
        parent->child = nullptr;
        // The parent goes on within this call. If A awaits B and B awaits C, the end of C resumes
        // B, and if B then ends, A resumes too, all in one frame.
        Resume(parent);
    }
}

void TaskScheduler::ReleaseFrame(TaskState* state) {
    // Only a suspended coroutine may be destroyed; a running one is left to Resume. The empty
    // handle is also what lets Compact drop the state.
    if (state->handle && !state->running) {
        state->handle.destroy();
        state->handle = {};
    }
}

void TaskScheduler::StopState(TaskState* state) {
    if (state->finished) return;
    // Set first, so that the child stopped below sees a finished parent and does not schedule it
    // again.
    state->finished = true;
    state->stopRequested = true;
    needsCompact_ = true;
    Untrack(state);
    if (state->child) StopState(state->child);
    if (TaskState* parent = state->parent; parent && parent->child == state && !parent->finished) {
        // An awaited task that is stopped on its own counts as ended: the awaiting one goes on next frame.
        parent->child = nullptr;
        parent->wait = WaitKind::NextFrame;
        // ResumeFrame passes over tasks stamped with the current frame, which puts the parent off
        // to the next one.
        parent->waitFrame = Time::frameCount();
    }
    state->parent = nullptr;
    state->child = nullptr;
    ReleaseFrame(state);
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    if (auto s = handle.lock()) StopState(s.get());
}

void TaskScheduler::StopByName(Behaviour* owner, std::string_view name) {
    // Stopping one takes it and its awaited child out of the list, so the search starts over
    // after each instead of walking a copy (a stop by name must not allocate).
    const auto next = [&]() -> TaskState* {
        for (TaskState* s : owner->ownedTasks_)
            // Children run under their parent's label; stopping the parent takes them along.
            if (!s->finished && s->startedByName && s->name == name && !s->parent) return s;
        return nullptr;
    };
    while (TaskState* s = next()) StopState(s);
}

// The loop ends because StopState unlists each task through Untrack. It relies on finished tasks
// not being in the list, as StopState returns early for those.
void TaskScheduler::StopAll(Behaviour* owner) {
    while (!owner->ownedTasks_.empty()) StopState(owner->ownedTasks_.back());
}

// Includes tasks that are waiting, and counts an awaited child as well as its parent.
int TaskScheduler::CountRunning(const Behaviour* owner) const { return static_cast<int>(owner->ownedTasks_.size()); }

std::size_t TaskScheduler::liveTaskCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished; }));
}

void TaskScheduler::ResumeWaiting(WaitKind kind) {
    // A wait numbered above this value is left for a later pass.
    const std::uint64_t passStart = waitSerial_;
    // A resumed task may start others and grow tasks_, so the loop goes by index and stops at the
    // old count.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskState* s = tasks_[i].get();
        if (!s->finished && !s->running && s->wait == kind && s->waitSerial <= passStart) Resume(s);
    }
    Compact();
    RethrowFailure();
}

void TaskScheduler::ResumeFrame() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskState* s = tasks_[i].get();
        // A wait stamped with frame 10 is first looked at in frame 11, so a predicate is not
        // tested in the frame of its stamp.
        if (s->finished || s->running || s->waitFrame >= frame) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::NextFrame: due = true; break;
            // The margin keeps a rounding error in the clock from costing an extra frame.
            case WaitKind::Seconds: due = now >= s->deadline - Time::kEpsilon; break;
            case WaitKind::Until: due = s->predicate(); break;
            case WaitKind::While: due = !s->predicate(); break;
            default: break;
        }
        // The predicate may have stopped this very task.
        if (due && !s->finished) {
            // Dropped before resuming, because the step may set a new predicate.
            s->predicate = nullptr;
            Resume(s);
        }
    }
    RunDueInvokes();
    Compact();
    RethrowFailure();
}

void TaskScheduler::Compact() {
    // The flag stays set when a running task blocks the sweep below, so a later pass tries again.
    if (!needsCompact_) return;
    // Only when no task is mid-resume: a running task's state must stay put.
    if (std::any_of(tasks_.begin(), tasks_.end(), [](auto& t) { return t->running; })) return;
    std::erase_if(tasks_, [](auto& t) { return t->finished && !t->handle; });
    needsCompact_ = false;
}

// A negative delay counts as zero, yet even then the call waits for a later frame, since
// RunDueInvokes skips entries made in the current one.
void TaskScheduler::Invoke(Behaviour* owner, std::string_view method, float delay, float repeatRate) {
    invokes_.push_back({Handle<Behaviour>(owner), std::string(method), Time::timeAsDouble() + std::max(0.0f, delay),
                        Time::frameCount(), repeatRate, false});
}

void TaskScheduler::CancelInvoke(Behaviour* owner, std::string_view method) {
    // Entries are only marked, as a method called from RunDueInvokes may cancel while that loop is
    // on the list. An empty name matches all of the owner's entries.
    for (auto& e : invokes_)
        if (e.owner.get() == owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool TaskScheduler::IsInvoking(const Behaviour* owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner.get() == owner && (method.empty() || e.method == method);
    });
}

void TaskScheduler::RunDueInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::timeAsDouble();
    const std::int64_t frame = Time::frameCount();
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled || e.frame >= frame || now < e.due - Time::kEpsilon) continue;
        Behaviour* owner = e.owner.get();
        if (!owner) { e.cancelled = true; continue; }
        // The next time counts from the last due time, not from now, so lateness does not add up:
        // due 2.0, rate 0.5, run at 2.1 gives 2.5. An entry runs at most once per pass, however
        // far behind it is.
        if (e.repeatRate > 0.0f) e.due += e.repeatRate;
        else e.cancelled = true;
        const std::string method = e.method;  // the call may add invokes and move the list
        if (!owner->CallMethod(method)) Log::Warn("Invoke: '{}' has no method '{}'", owner->gameObject()->name, method);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace engine
