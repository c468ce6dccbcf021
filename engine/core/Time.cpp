/*
 * Answers real time from the steady clock, measured from a start point taken at static
 * initialization, unless a test value is set. A mutex guards that test value, so it may be changed
 * while other threads read it.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();

std::mutex g_realtimeMutex;
std::optional<double> g_testRealtime;  // guarded by g_realtimeMutex
}  // namespace

float Time::realtimeSinceStartup() {
    {
        std::lock_guard lock(g_realtimeMutex);
        if (g_testRealtime) return static_cast<float>(*g_testRealtime);
    }
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::SetRealtimeForTests(double seconds) {
    std::lock_guard lock(g_realtimeMutex);
    g_testRealtime = seconds;
}

void Time::AdvanceRealtime(double seconds) {
    std::lock_guard lock(g_realtimeMutex);
    if (g_testRealtime) *g_testRealtime += seconds;
}

void Time::UseSystemRealtime() {
    std::lock_guard lock(g_realtimeMutex);
    g_testRealtime.reset();
}

// Rewinds the frame and game clocks only; real time and a test value set for it carry on.
void Time::Reset() {
    delta_ = smoothDelta_ = time_ = fixedTime_ = levelLoadTime_ = 0.0;
    fixedDelta_ = kFixedStep;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
