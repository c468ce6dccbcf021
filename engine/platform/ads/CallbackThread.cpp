/*
 * Runs queued work on one thread, using a map sorted by due time as the queue. Schedule adds
 * entries and wakes the thread, and Run takes them from the front and executes them with mutex_
 * released. Under manual time AdvanceForTests raises a target and waits until Run reports that it
 * has been reached.
 */
#include "engine/platform/ads/CallbackThread.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

CallbackThread::CallbackThread(TimeSource timeSource)
    : manual_(timeSource == TimeSource::Manual), thread_([this] { Run(); }) {}

CallbackThread::~CallbackThread() { Stop(); }

void CallbackThread::Schedule(double delaySeconds, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // A negative delay counts as 0. At time 5, delays of 2 and 0 give keys 7 and 5, so the
        // later call runs first.
        timeline_.emplace(Key{NowLocked() + std::max(delaySeconds, 0.0), nextSequence_++}, std::move(work));
    }
    wake_.notify_one();
}

double CallbackThread::Now() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

double CallbackThread::NowLocked() const { return manual_ ? manualNow_ : RealNow(); }

double CallbackThread::RealNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Each call takes a number and waits until the settled count reaches it, or until Stop. Advancing
// by 0 still runs zero-delay work that is already queued.
void CallbackThread::AdvanceForTests(double seconds) {
    if (!manual_) throw std::logic_error("CallbackThread::AdvanceForTests needs manual time");
    std::unique_lock lock(mutex_);
    manualTarget_ += std::max(seconds, 0.0);
    const std::uint64_t advance = ++advancesRequested_;
    wake_.notify_one();
    settled_.wait(lock, [&] { return stopping_ || advancesSettled_ >= advance; });
}

void CallbackThread::Stop() {
    std::map<Key, std::function<void()>> dropped;  // what the work holds goes outside the lock
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(timeline_);
    }
    wake_.notify_one();
    // Frees a caller blocked in AdvanceForTests, whose advance will not settle any more.
    settled_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Call with mutex_ held. Under manual time nothing is due between advances, so even zero-delay
// work waits for the next one.
bool CallbackThread::HasDueWorkLocked() const {
    if (timeline_.empty()) return false;
    const double due = timeline_.begin()->first.first;
    if (manual_) return advancesSettled_ != advancesRequested_ && due <= manualTarget_;
    return due <= RealNow();
}

void CallbackThread::RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error("callback thread: scheduled work threw: {}", e.what());
    } catch (...) {
        Log::Error("callback thread: scheduled work threw a non-standard exception");
    }
}

void CallbackThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (HasDueWorkLocked()) {
            auto next = timeline_.extract(timeline_.begin());
            // Sets the clock to the due time, not the target: in an advance from 0 to 5, work due
            // at 2 that schedules more 3 seconds on gets it run at 5, within the same advance.
            if (manual_) manualNow_ = std::max(manualNow_, next.key().first);
            lock.unlock();
            RunGuarded(next.mapped());
            next = {};  // what the work holds goes before the lock is taken again
            lock.lock();
        } else if (manual_) {
            if (advancesSettled_ != advancesRequested_) {
                manualNow_ = manualTarget_;
                advancesSettled_ = advancesRequested_;
                settled_.notify_all();
            }
            wake_.wait(lock, [&] { return stopping_ || advancesSettled_ != advancesRequested_; });
        } else if (timeline_.empty()) {
            // Needs no predicate, as the loop checks everything again after a spurious wake-up.
            wake_.wait(lock);
        } else {
            const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(timeline_.begin()->first.first));
            wake_.wait_until(lock, due);
        }
    }
}

}  // namespace engine
