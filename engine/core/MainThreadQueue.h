#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread. Any thread Post()s; the main thread Drain()s once a
// frame, which runs everything posted before the drain began, in posting order. What
// is posted while a drain runs (also by the work it runs) waits for the next drain.
//
// Drain swaps the pending work into a buffer it keeps, so a frame with nothing
// posted allocates nothing. Post is thread-safe; Drain belongs to one thread at a time.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // An empty function is ignored.
    void Post(std::function<void()> work);

    // Runs what was posted so far and returns how many ran. A piece of work that throws
    // is logged and the rest still run. A Drain() called from work that a drain runs
    // does nothing and returns 0.
    std::size_t Drain();

    std::size_t PendingCount() const;

    // The process-wide queue, drained by the main loop. Never destroyed, so threads
    // may still post to it while the program exits.
    static MainThreadQueue& Main();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;  // only touched by the draining thread
    bool draining_ = false;                       // guarded by mutex_
};

}  // namespace engine
