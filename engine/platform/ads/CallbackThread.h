#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

// One thread of its own that runs scheduled work when it falls due, in due order (ties
// in scheduling order), and sleeps on a condition variable in between.
//
// Time is either real (seconds since construction) or manual: then it stands still
// until AdvanceForTests moves it, so tests decide exactly what has happened. Work may
// schedule more work and call anything here except Stop and AdvanceForTests.
class CallbackThread {
public:
    enum class TimeSource { RealTime, Manual };

    explicit CallbackThread(TimeSource timeSource);
    // Stop().
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `work` on the thread `delaySeconds` from Now(). Any thread; dropped once stopped.
    void Schedule(double delaySeconds, std::function<void()> work);
    // Seconds on this thread's clock; while work runs under manual time, its due time.
    double Now() const;

    // Manual time only: moves time on by `seconds`, runs on the thread everything that
    // falls due until then (work scheduled by that work included) and returns once it
    // has. Throws std::logic_error under real time.
    void AdvanceForTests(double seconds);

    // Drops the pending work, lets running work finish and joins the thread. Later calls
    // do nothing.
    void Stop();

private:
    using Key = std::pair<double, std::uint64_t>;  // due time, scheduling order

    void Run();
    static void RunGuarded(const std::function<void()>& work);
    bool HasDueWorkLocked() const;
    double NowLocked() const;
    double RealNow() const;

    const bool manual_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // work, an advance or the stop for the thread
    std::condition_variable settled_;  // an advance done, for AdvanceForTests
    std::map<Key, std::function<void()>> timeline_;
    std::uint64_t nextSequence_ = 0;
    double manualNow_ = 0.0;
    double manualTarget_ = 0.0;
    std::uint64_t advancesRequested_ = 0;
    std::uint64_t advancesSettled_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace engine
