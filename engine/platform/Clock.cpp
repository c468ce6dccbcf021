/*
 * Answers the time as one number: the system clock plus a shift, or a fixed value, with g_mutex
 * guarding the mode and the number together. Local time is that answer plus the offset the C
 * library reports for the same instant. Dates are converted by pure arithmetic on years that start
 * in March, which puts the leap day last; DateTimeText and ParseDateTimeText use it in opposite
 * directions. Conversions to Unix time round down, so instants before 1970 stay consistent.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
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

// C++ division truncates toward zero, so a remainder with operands of opposite sign needs one step
// down: FloorDiv(-1, 10) gets 0 from the division and returns -1. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Whole Unix seconds (rounded down) at a tick, without overflow for any tick.
std::int64_t UnixSecondsFloor(std::int64_t ticks) {
    // Dividing first is what avoids the overflow: subtracting the epoch from a very negative tick
    // would wrap. It loses nothing, because the epoch is a whole 62,135,596,800 seconds.
    return FloorDiv(ticks, Clock::TicksPerSecond) - Clock::UnixEpochTicks / Clock::TicksPerSecond;
}

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count as months 10 and 11 of the year before. For year 1 that gives y =
    // 0, so the truncating divisions below never see a negative year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp counted from March: 0 for March, 31
    // for April, 61 for May.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    // For 1970-01-01: era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 306 = 719162
    // days.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day 0 of this count; 0001-01-01 is 306 days later.
    return static_cast<std::int64_t>(era) * 146097 + doe - 306;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil. It needs days >= 0, since its divisions truncate; DateTimeText
// clamps before calling.
CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe so that 365 divides it evenly into years. The last term
    // matters on the final day of a 400-year cycle: for doe 146096 it makes the dividend 145999
    // and the year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The digits text[at, at + count) as a number, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Reads without a bounds check, so the caller must have checked the length. Signs and spaces
    // are not digits and give -1 too.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Fills from the last digit backwards, so 7 at width 2 becomes "07". The value must not be
// negative, width is at most 8, and digits beyond width are dropped.
void AppendPadded(std::string& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

std::string Clock::DateTimeText(std::int64_t ticks) {
    // The clamp keeps the year within 1 to 9999, which fits the four-digit field.
    const std::int64_t clamped = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    const std::int64_t days = clamped / TicksPerDay;
    const std::int64_t inDay = (clamped % TicksPerDay) / TicksPerSecond;
    const CivilDate date = CivilFromDays(days);
    std::string out;
    out.reserve(19);
    AppendPadded(out, date.year, 4);
    out += '-';
    AppendPadded(out, date.month, 2);
    out += '-';
    AppendPadded(out, date.day, 2);
    out += 'T';
    AppendPadded(out, static_cast<int>(inDay / 3600), 2);
    out += ':';
    AppendPadded(out, static_cast<int>(inDay / 60 % 60), 2);
    out += ':';
    AppendPadded(out, static_cast<int>(inDay % 60), 2);
    return out;
}

std::optional<std::int64_t> Clock::ParseDateTimeText(std::string_view text) {
    // The length is tested first, which makes every fixed index here and in the Digits calls
    // valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // The -1 that Digits returns for a bad field fails these lower bounds, so it needs no test of
    // its own.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    // Must follow the month check, because DaysInMonth indexes by month. 2023-02-29 is refused
    // here, 2024-02-29 passes.
    if (day > DaysInMonth(year, month)) return std::nullopt;
    return DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
           second * TicksPerSecond;
}

std::int64_t Clock::UtcNowTicks() {
    std::lock_guard lock(g_mutex);
    // Mode and number are read under one lock, so a fixed time is never mistaken for a shift.
    return g_fixed ? g_ticks : SystemUtcTicks() + g_ticks;
}

namespace {

// tzset() re-reads the zone file, and with TZ unset allocates, on every call: the zone is read
// again only when TZ differs from the last value seen, so a changed TZ is still followed.
void RefreshTimeZoneIfChanged() {
    static std::mutex mutex;
    static bool read = false;
    static bool wasSet = false;
    static std::string last;
    const std::lock_guard lock(mutex);
    const char* tz = std::getenv("TZ");
    // The first call always goes on to tzset(). The !tz test keeps last from being compared with a
    // null pointer.
    if (read && wasSet == (tz != nullptr) && (!tz || last == tz)) return;
    read = true;
    wasSet = tz != nullptr;
    last = tz ? tz : "";
    tzset();
}

}  // namespace

std::int64_t Clock::LocalOffsetTicks(std::int64_t utcTicks) {
    const std::time_t seconds = static_cast<std::time_t>(UnixSecondsFloor(utcTicks));
    // Has to come before localtime_r, which POSIX does not require to pick up a changed TZ by
    // itself.
    RefreshTimeZoneIfChanged();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC with daylight saving included: 3600 becomes
    // 36,000,000,000 ticks.
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

std::int64_t Clock::LocalNowTicks() {
    const std::int64_t utc = UtcNowTicks();
    return utc + LocalOffsetTicks(utc);
}

std::int64_t Clock::UnixSeconds() { return UnixSecondsFloor(UtcNowTicks()); }

std::int64_t Clock::TicksFromUnixSeconds(double unixSeconds) {
    constexpr double kMinSeconds = -static_cast<double>(UnixEpochTicks / TicksPerSecond);
    // An exclusive limit one second past the last whole one, so fractions within the final second
    // of 9999 still pass.
    constexpr double kMaxSeconds = static_cast<double>((MaxTicks - UnixEpochTicks) / TicksPerSecond + 1);
    // Checked before the cast below, since converting a double that does not fit the integer type
    // is undefined.
    if (!std::isfinite(unixSeconds) || unixSeconds < kMinSeconds || unixSeconds >= kMaxSeconds) {
        throw std::out_of_range("Clock: " + std::to_string(unixSeconds) +
                                " Unix seconds is outside the ticks range (year 1 to 9999)");
    }
    // Whole seconds and the fraction apart: a double holds neither 1e7 * seconds
    // exactly nor enough digits for today's time in ticks.
    const double whole = std::floor(unixSeconds);
    // floor keeps the fraction non-negative: -0.25 splits into -1 and 7,500,000 ticks, which add
    // up to 2,500,000 ticks before the epoch.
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
    // One addition serves both modes: it moves the fixed time or adds to the shift.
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
