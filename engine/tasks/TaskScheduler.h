#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/StringHash.h"
#include "engine/tasks/FramePool.h"
#include "engine/tasks/TaskState.h"

namespace engine {

class Behaviour;

// Weak reference to a running task, as returned by StartCoroutine.
using TaskHandle = std::weak_ptr<TaskState>;

// Runs every task of the world. The frame calls the Resume* stages in order; tasks
// never outlive their owner.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    static TaskScheduler* Current() { return current_; }

    TaskHandle Start(Behaviour* owner, Task task, std::string_view name = {}, bool byName = false);
    // Starts `child` for the task `parent` that awaits it; true when the parent must suspend.
    bool StartChild(TaskState* parent, Task::Handle child);

    void Stop(const TaskHandle& handle);
    void StopByName(Behaviour* owner, std::string_view name);
    void StopAll(Behaviour* owner);
    int CountRunning(const Behaviour* owner) const;

    void Invoke(Behaviour* owner, std::string_view method, float delay, float repeatRate = -1.0f);
    void CancelInvoke(Behaviour* owner, std::string_view method = {});
    bool IsInvoking(const Behaviour* owner, std::string_view method = {}) const;

    void ResumeFixedUpdate() { ResumeWaiting(WaitKind::FixedUpdate); }
    void ResumeFrame();       // next-frame, seconds, until/while waits; then due invokes
    void ResumeEndOfFrame() { ResumeWaiting(WaitKind::EndOfFrame); }

    std::size_t liveTaskCount() const;

    // Where coroutine frames and task records live.
    FramePool& frames() { return *frames_; }

    // How a task's messages name it: its name, or how it was started, and its owner.
    static std::string Describe(const TaskState& state);

    static std::uint64_t NextWaitSerial() { return ++waitSerial_; }

    // A task ended with an error the program cannot run past: it leaves the scheduler once the
    // task's resume is over, out of the call that resumed or started it.
    void Fail(std::exception_ptr error) {
        if (!failure_) failure_ = std::move(error);
    }

private:
    void RethrowFailure();

    struct RetirePool {
        void operator()(FramePool* pool) const noexcept { FramePool::Retire(pool); }
    };

    std::shared_ptr<TaskState> NewState(Task::Handle handle, Behaviour* owner, std::string_view name, bool byName);
    // Fixed-step and end-of-frame waits: those begun before the pass started.
    void ResumeWaiting(WaitKind kind);
    void Resume(TaskState* state);
    void Finish(TaskState* state);
    void StopState(TaskState* state);
    void ReleaseFrame(TaskState* state);
    void Track(TaskState* state);
    void Untrack(TaskState* state);
    void Compact();
    void RunDueInvokes();

    struct InvokeEntry {
        Handle<Behaviour> owner;
        std::string method;
        double due = 0.0;
        std::int64_t frame = 0;
        float repeatRate = -1.0f;
        bool cancelled = false;
    };

    std::unique_ptr<FramePool, RetirePool> frames_;
    // Every task name used so far: a state names its own without a copy.
    std::unordered_set<std::string, StringHash, std::equal_to<>> names_;
    std::vector<std::shared_ptr<TaskState>> tasks_;
    std::vector<InvokeEntry> invokes_;
    bool needsCompact_ = false;
    std::exception_ptr failure_;
    inline static TaskScheduler* current_ = nullptr;
    inline static std::uint64_t waitSerial_ = 0;
};

}  // namespace engine
