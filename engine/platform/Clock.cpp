#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// While fixed, g_ticks is the time itself; otherwise it is the shift added to the
// system clock. Both change together under g_mutex.
std::mutex g_mutex;
bool g_fixed = false;
std::int64_t g_ticks = 0;

std::int64_t SystemUtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        sinceEpoch);
    return Clock::UnixEpochTicks + hundredNs.count();
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Whole Unix seconds (rounded down) at a tick, without overflow for any tick.
std::int64_t UnixSecondsFloor(std::int64_t ticks) {
    return FloorDiv(ticks, Clock::TicksPerSecond) - Clock::UnixEpochTicks / Clock::TicksPerSecond;
}

}  // namespace

std::int64_t Clock::UtcNowTicks() {
    std::lock_guard lock(g_mutex);
    return g_fixed ? g_ticks : SystemUtcTicks() + g_ticks;
}

std::int64_t Clock::LocalOffsetTicks(std::int64_t utcTicks) {
    const std::time_t seconds = static_cast<std::time_t>(UnixSecondsFloor(utcTicks));
    tzset();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

std::int64_t Clock::LocalNowTicks() {
    const std::int64_t utc = UtcNowTicks();
    return utc + LocalOffsetTicks(utc);
}

std::int64_t Clock::UnixSeconds() { return UnixSecondsFloor(UtcNowTicks()); }

std::int64_t Clock::TicksFromUnixSeconds(double unixSeconds) {
    constexpr double kMinSeconds = -static_cast<double>(UnixEpochTicks / TicksPerSecond);
    constexpr double kMaxSeconds = static_cast<double>((MaxTicks - UnixEpochTicks) / TicksPerSecond + 1);
    if (!std::isfinite(unixSeconds) || unixSeconds < kMinSeconds || unixSeconds >= kMaxSeconds) {
        throw std::out_of_range("Clock: " + std::to_string(unixSeconds) +
                                " Unix seconds is outside the ticks range (year 1 to 9999)");
    }
    // Whole seconds and the fraction apart: a double holds neither 1e7 * seconds
    // exactly nor enough digits for today's time in ticks.
    const double whole = std::floor(unixSeconds);
    const std::int64_t fraction = std::llround((unixSeconds - whole) * static_cast<double>(TicksPerSecond));
    const std::int64_t ticks = UnixEpochTicks + static_cast<std::int64_t>(whole) * TicksPerSecond + fraction;
    if (ticks < 0 || ticks > MaxTicks) {
        throw std::out_of_range("Clock: " + std::to_string(unixSeconds) +
                                " Unix seconds is outside the ticks range (year 1 to 9999)");
    }
    return ticks;
}

double Clock::UnixSecondsFromTicks(std::int64_t ticks) {
    const std::int64_t whole = UnixSecondsFloor(ticks);
    const std::int64_t fraction = ticks - FloorDiv(ticks, TicksPerSecond) * TicksPerSecond;
    return static_cast<double>(whole) + static_cast<double>(fraction) / static_cast<double>(TicksPerSecond);
}

void Clock::SetFixed(std::int64_t utcTicks) {
    std::lock_guard lock(g_mutex);
    g_fixed = true;
    g_ticks = utcTicks;
}

void Clock::Advance(std::int64_t ticks) {
    std::lock_guard lock(g_mutex);
    g_ticks += ticks;
}

void Clock::UseSystem() {
    std::lock_guard lock(g_mutex);
    g_fixed = false;
    g_ticks = 0;
}

bool Clock::IsFixed() {
    std::lock_guard lock(g_mutex);
    return g_fixed;
}

}  // namespace engine
