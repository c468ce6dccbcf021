/*
 * Hands closures from one vector to another under a mutex: posting appends to the pending one, and
 * draining swaps it with the empty running one, then calls the work with the lock released. A flag
 * guarded by the same mutex stops a nested drain from swapping the vectors while they are being
 * walked.
 */
#include "engine/core/MainThreadQueue.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (draining_) {
            spdlog::warn("MainThreadQueue: Drain() called from work it is running; ignored");
            return 0;
        }
        if (pending_.empty()) return 0;
        draining_ = true;
        running_.swap(pending_);  // pending_ gets the kept (empty) buffer
    }
    // The lock is already released, so the work may call Post() without deadlocking on mutex_.
    const std::size_t count = running_.size();
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& e) {
            spdlog::error("MainThreadQueue: posted work threw: {}", e.what());
        } catch (...) {
            spdlog::error("MainThreadQueue: posted work threw a non-standard exception");
        }
    }
    // Must happen before draining_ drops: the next swap hands this buffer to pending_, and
    // leftover work would run twice.
    running_.clear();  // keeps the capacity for the next drain
    std::lock_guard lock(mutex_);
    draining_ = false;
    return count;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue* queue = new MainThreadQueue;
    return *queue;
}

}  // namespace engine
