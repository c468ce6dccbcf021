#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// Entries recorded from any thread, each with the thread it came on, read by the test thread
// as copies taken under the lock.
template <class Entry>
class ThreadSafeRecorder {
public:
    void Record(Entry entry) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        threads_.clear();
    }
    // For callers on real time only: true once an entry that `matches` has come, false after
    // 30 s without one.
    bool WaitFor(const std::function<bool(const Entry&)>& matches) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
            for (const Entry& entry : entries_)
                if (matches(entry)) return true;
            return false;
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::vector<std::thread::id> threads_;
};

}  // namespace testing_support
