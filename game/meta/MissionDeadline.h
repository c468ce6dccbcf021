#pragma once

#include <cstdint>

#include "engine/platform/Clock.h"

// Daily and weekly missions run out at 03:00 local time: the date `daysAhead` days after
// the local time `localNowTicks`, at 03:00, in local wall-clock ticks.
inline std::int64_t MissionDeadlineAt(std::int64_t localNowTicks, int daysAhead) {
    constexpr std::int64_t kRollover = 3 * engine::Clock::TicksPerHour;
    const std::int64_t midnight = localNowTicks - localNowTicks % engine::Clock::TicksPerDay;
    return midnight + daysAhead * engine::Clock::TicksPerDay + kRollover;
}
