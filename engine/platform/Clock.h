#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The wall clock, injectable for tests. Times are .NET-style 64-bit ticks: 100 ns
// units since 0001-01-01T00:00:00 (UTC for UtcNowTicks, local for LocalNowTicks).
//
// By default the clock follows the system clock. SetFixed() stops it at a given
// instant and Advance() moves it; UseSystem() returns to the system clock.
// Thread-safe.
class Clock {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 1970-01-01T00:00:00Z.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // 9999-12-31T23:59:59.9999999, the last tick a .NET DateTime holds.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    static std::int64_t UtcNowTicks();
    // UtcNowTicks() shifted by the system time zone's offset at that instant
    // (localtime_r; the zone is re-read on each call, so a change of zone shows).
    static std::int64_t LocalNowTicks();
    // Whole seconds since the Unix epoch (rounded down).
    static std::int64_t UnixSeconds();

    // Unix seconds (fractions kept to the tick) to ticks. Throws std::out_of_range when
    // the result is outside 0..MaxTicks, or the seconds are not finite.
    static std::int64_t TicksFromUnixSeconds(double unixSeconds);
    static double UnixSecondsFromTicks(std::int64_t ticks);
    // The local time zone's offset from UTC, in ticks, at a UTC instant.
    static std::int64_t LocalOffsetTicks(std::int64_t utcTicks);

    // A tick count (local or UTC alike) as culture-free text "yyyy-MM-ddTHH:mm:ss"
    // (fractions of a second dropped), so no locale setting can change or break it.
    static std::string DateTimeText(std::int64_t ticks);
    // The strict inverse: exactly that form, a real calendar date, hours 0-23, minutes
    // and seconds 0-59; anything else (spaces, signs, other separators) is nullopt.
    static std::optional<std::int64_t> ParseDateTimeText(std::string_view text);

    // For tests: the clock stands at utcTicks until Advance() or UseSystem().
    static void SetFixed(std::int64_t utcTicks);
    // Moves a fixed clock by ticks; a system clock runs on shifted by ticks (added up)
    // until UseSystem().
    static void Advance(std::int64_t ticks);
    // Back to the system clock, with no shift.
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine
