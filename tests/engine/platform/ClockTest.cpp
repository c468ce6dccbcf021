/*
 * Checks the clock's tick arithmetic, its fixed and shifted modes, its local time and its date
 * text. The clock's mode is global, so the fixture puts the system clock back after each of its
 * tests. TZ is global too, and the zone tests change it under a guard or restore it by hand. Most
 * expected values are built from two constants that name the same instant, once in ticks of 100 ns
 * since 0001-01-01 and once in Unix seconds.
 */
#include "engine/platform/Clock.h"

#include "bench/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

using engine::Clock;

namespace {

// The two constants must stay in step: 946,684,800 s * 10,000,000 + 621,355,968,000,000,000 =
// 630,822,816,000,000,000.
constexpr std::int64_t kY2000 = 630'822'816'000'000'000;  // 2000-01-01T00:00:00Z
constexpr std::int64_t kY2000Unix = 946'684'800;

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a fixed time or a shift cannot leak into the next
    // test.
    void TearDown() override { Clock::UseSystem(); }
};

// Sets TZ for one scope.
class ScopedTimeZone {
public:
    // The old value is copied before setenv(), because the pointer from getenv() may be invalid
    // once the environment changes. tzset() then makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A TZ that was not set is removed again rather than set to an empty text, which the C library
    // treats differently.
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set on entry.
    std::optional<std::string> old_;
};

TEST_F(ClockTest, Constants) {
    EXPECT_EQ(Clock::TicksPerSecond, 10'000'000);
    EXPECT_EQ(Clock::UnixEpochTicks, 621'355'968'000'000'000);
    // 719162 days from 0001-01-01 to 1970-01-01.
    EXPECT_EQ(Clock::UnixEpochTicks, 719'162 * Clock::TicksPerDay);
}

// The fraction must be scaled before the epoch is added: near 62 billion seconds doubles lie about
// 7.6e-6 apart, so adding the epoch in seconds would swallow the single tick of 1e-7. The case
// with .125 gives 17,000,000,001,250,000 ticks, above 2^53, where a double holds even integers
// only; this one is even and so stays exact.
TEST_F(ClockTest, TicksFromUnixSeconds) {
    EXPECT_EQ(Clock::TicksFromUnixSeconds(0.0), Clock::UnixEpochTicks);
    EXPECT_EQ(Clock::TicksFromUnixSeconds(static_cast<double>(kY2000Unix)), kY2000);
    EXPECT_EQ(Clock::TicksFromUnixSeconds(1.5), Clock::UnixEpochTicks + 15'000'000);
    EXPECT_EQ(Clock::TicksFromUnixSeconds(-0.5), Clock::UnixEpochTicks - 5'000'000);
    EXPECT_EQ(Clock::TicksFromUnixSeconds(1e-7), Clock::UnixEpochTicks + 1);
    // Today's times keep millisecond fractions exactly.
    EXPECT_EQ(Clock::TicksFromUnixSeconds(1'700'000'000.125), Clock::UnixEpochTicks + 17'000'000'001'250'000);
    // 0001-01-01 is tick 0.
    EXPECT_EQ(Clock::TicksFromUnixSeconds(-62'135'596'800.0), 0);
}

// NaN compares false with everything, so a plain "too small or too large" test would let it
// through. 1e20 s would be 1e27 ticks, far past the 64-bit limit of about 9.2e18, and the last
// value lies one second before tick 0.
TEST_F(ClockTest, TicksFromUnixSecondsRefusesWhatTicksCannotHold) {
    EXPECT_THROW(Clock::TicksFromUnixSeconds(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(Clock::TicksFromUnixSeconds(std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(Clock::TicksFromUnixSeconds(-std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(Clock::TicksFromUnixSeconds(1e20), std::out_of_range);
    EXPECT_THROW(Clock::TicksFromUnixSeconds(-62'135'596'801.0), std::out_of_range);
}

TEST_F(ClockTest, UnixSecondsFromTicks) {
    EXPECT_EQ(Clock::UnixSecondsFromTicks(Clock::UnixEpochTicks), 0.0);
    EXPECT_EQ(Clock::UnixSecondsFromTicks(kY2000), static_cast<double>(kY2000Unix));
    EXPECT_EQ(Clock::UnixSecondsFromTicks(Clock::UnixEpochTicks + 15'000'000), 1.5);
    EXPECT_EQ(Clock::UnixSecondsFromTicks(Clock::UnixEpochTicks - 5'000'000), -0.5);
    EXPECT_EQ(Clock::UnixSecondsFromTicks(0), -62'135'596'800.0);
    // These ticks fall on whole seconds or on .125, which a double holds exactly. An arbitrary
    // tick need not survive the trip: near 1.7 billion seconds neighbouring doubles are about
    // 2.4e-7 s apart, more than two ticks.
    for (std::int64_t ticks : {kY2000 + 1'250'000, Clock::UnixEpochTicks + 17'000'000'001'250'000, std::int64_t{0}}) {
        EXPECT_EQ(Clock::TicksFromUnixSeconds(Clock::UnixSecondsFromTicks(ticks)), ticks);
    }
}

TEST_F(ClockTest, FixedAndAdvance) {
    Clock::SetFixed(kY2000);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::UtcNowTicks(), kY2000);
    EXPECT_EQ(Clock::UtcNowTicks(), kY2000);  // stands still
    EXPECT_EQ(Clock::UnixSeconds(), kY2000Unix);

    // The extra tick proves that ticks are kept in full while UnixSeconds() drops the part second.
    Clock::Advance(5 * Clock::TicksPerSecond + 1);
    EXPECT_EQ(Clock::UtcNowTicks(), kY2000 + 5 * Clock::TicksPerSecond + 1);
    EXPECT_EQ(Clock::UnixSeconds(), kY2000Unix + 5);  // rounded down
    Clock::Advance(-Clock::TicksPerDay);
    EXPECT_EQ(Clock::UtcNowTicks(), kY2000 + 5 * Clock::TicksPerSecond + 1 - Clock::TicksPerDay);

    // One tick before the epoch is -0.0000001 s. Integer division that truncates would give 0
    // here, so the clock has to floor.
    Clock::SetFixed(Clock::UnixEpochTicks - 1);
    EXPECT_EQ(Clock::UnixSeconds(), -1);  // rounded down before the epoch too

    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    const auto system = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The two readings are taken one after the other, hence a tolerance instead of equality.
    EXPECT_NEAR(static_cast<double>(Clock::UnixSeconds()), static_cast<double>(system), 5.0);
}

// Advance() without SetFixed() adds an offset to a clock that keeps running, so the results are
// checked against a window of 60 s. A shift that survived UseSystem() would miss the last window
// by almost a day.
TEST_F(ClockTest, AdvanceShiftsTheSystemClockUntilUseSystem) {
    const std::int64_t before = Clock::UtcNowTicks();
    Clock::Advance(Clock::TicksPerDay);
    const std::int64_t shifted = Clock::UtcNowTicks();
    EXPECT_GE(shifted, before + Clock::TicksPerDay);
    EXPECT_LT(shifted, before + Clock::TicksPerDay + 60 * Clock::TicksPerSecond);
    EXPECT_FALSE(Clock::IsFixed());
    Clock::UseSystem();
    EXPECT_LT(Clock::UtcNowTicks(), before + 60 * Clock::TicksPerSecond);
}

TEST_F(ClockTest, SystemClockMatchesTime) {
    const std::int64_t now = Clock::UnixSeconds();
    const std::time_t system = std::time(nullptr);
    EXPECT_LE(std::llabs(now - static_cast<std::int64_t>(system)), 2);
    EXPECT_GT(Clock::UtcNowTicks(), kY2000 + 20 * 365 * Clock::TicksPerDay);  // after 2020
}

// The game asks for the local time every frame: without TZ the C library re-reads the system
// zone and copies its name on each tzset().
TEST_F(ClockTest, TheLocalTimeAskedEveryFrameAllocatesNothingUntilTheZoneChanges) {
    if (!bench::counting()) GTEST_SKIP() << "allocations are not counted in this build";
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    // Naming a zone and then unsetting TZ forces a real change, so the costly reading of the
    // system's zone happens here and not inside the counted loop.
    setenv("TZ", "UTC0", 1);
    Clock::LocalNowTicks();
    unsetenv("TZ");
    Clock::LocalNowTicks();  // the change reads the system's zone at once
    const std::size_t before = bench::allocations();
    for (int frame = 0; frame < 600; ++frame) Clock::LocalNowTicks();
    // Taken before TZ is put back, so that restoring it is not counted.
    const std::size_t allocated = bench::allocations() - before;
    if (old) setenv("TZ", old->c_str(), 1);
    EXPECT_EQ(allocated, 0u);
}

// In a POSIX TZ text the number is what must be added to local time to get UTC, so EST5 is five
// hours behind and CET-1 one hour ahead. The third zone has summer time from the last Sunday of
// March to the last Sunday of October.
TEST_F(ClockTest, LocalTimeFollowsTheTimeZone) {
    Clock::SetFixed(kY2000);
    {
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(Clock::LocalNowTicks(), kY2000);
    }
    {
        ScopedTimeZone tz("EST5");  // no daylight saving
        EXPECT_EQ(Clock::LocalNowTicks(), kY2000 - 5 * Clock::TicksPerHour);
    }
    {
        ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(Clock::LocalNowTicks(), kY2000 + Clock::TicksPerHour);  // winter
        // January to June of a leap year have 31 + 29 + 31 + 30 + 31 + 30 = 182 days. The offset
        // must follow the instant asked about, so it grows from one hour to two.
        Clock::Advance(182 * Clock::TicksPerDay);                        // 2000-07-01
        EXPECT_EQ(Clock::LocalOffsetTicks(Clock::UtcNowTicks()), 2 * Clock::TicksPerHour);
        EXPECT_EQ(Clock::LocalNowTicks(), Clock::UtcNowTicks() + 2 * Clock::TicksPerHour);
    }
}

// The clock reads the zone again only when TZ changed: a change made without tzset() still shows.
TEST_F(ClockTest, ATimeZoneSetWithoutTzsetIsFollowedBothWays) {
    Clock::SetFixed(kY2000);
    // Its own zone is just a starting point: the loop overwrites TZ, and the destructor still
    // restores what was there before the test.
    const ScopedTimeZone restore("UTC0");
    // The repeated EST5 covers the path where TZ did not change, and UTC0 after it shows that a
    // zone can also be left again.
    const std::pair<const char*, std::int64_t> zones[] = {
        {"EST5", -5 * Clock::TicksPerHour}, {"EST5", -5 * Clock::TicksPerHour}, {"UTC0", 0}, {"JST-9", 9 * Clock::TicksPerHour}};
    for (const auto& [zone, offset] : zones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        EXPECT_EQ(Clock::LocalOffsetTicks(kY2000), offset);
    }
}

// Unset again after a zone was named, TZ means the system's zone once more.
TEST_F(ClockTest, AnUnsetTimeZoneAfterANamedOneIsTheSystemsAgain) {
    Clock::SetFixed(kY2000);
    const ScopedTimeZone restore("UTC0");
    unsetenv("TZ");
    tzset();
    // The machine's own offset is unknown to the test, so it is measured first, after an explicit
    // tzset(), and compared at the end when TZ is unset without one.
    const std::int64_t system = Clock::LocalOffsetTicks(kY2000);
    setenv("TZ", "JST-9", 1);
    EXPECT_EQ(Clock::LocalOffsetTicks(kY2000), 9 * Clock::TicksPerHour);
    unsetenv("TZ");
    EXPECT_EQ(Clock::LocalOffsetTicks(kY2000), system);
}

}  // namespace

namespace {

// These tests need no fixture, since text conversion neither reads nor changes the clock's mode.
// Day 59 after 1 January 2000 is 29 February (31 + 28 = 59). MaxTicks lies in the last tick of its
// second, so 9,999,999 is taken off to get a whole second that survives the round trip.
TEST(ClockDateTimeTextTest, WritesTheCultureFreeFormAndReadsItBack) {
    EXPECT_EQ(Clock::DateTimeText(kY2000), "2000-01-01T00:00:00");
    EXPECT_EQ(Clock::DateTimeText(0), "0001-01-01T00:00:00");
    EXPECT_EQ(Clock::DateTimeText(Clock::MaxTicks), "9999-12-31T23:59:59");
    const std::int64_t leapDay = kY2000 + 59 * Clock::TicksPerDay + 13 * Clock::TicksPerHour +
                                 5 * Clock::TicksPerMinute + 9 * Clock::TicksPerSecond + 1234;
    EXPECT_EQ(Clock::DateTimeText(leapDay), "2000-02-29T13:05:09");
    // Fractions are dropped, so the round trip lands on the whole second.
    EXPECT_EQ(Clock::ParseDateTimeText(Clock::DateTimeText(leapDay)), leapDay - 1234);
    for (std::int64_t t : {std::int64_t{0}, kY2000, Clock::UnixEpochTicks, Clock::MaxTicks - 9'999'999}) {
        EXPECT_EQ(Clock::ParseDateTimeText(Clock::DateTimeText(t)), t) << t;
    }
}

// Several bad texts have the right length of 19 characters, so a length check is not enough: the
// leading space and the plus sign are things the C number parsers would accept. 1900 is divisible
// by 100 but not by 400 and has no 29 February; 2000 and 2400 do.
TEST(ClockDateTimeTextTest, ParseIsStrict) {
    const char* bad[] = {
        "",
        "2000-01-01",
        "2000-01-01 00:00:00",   // space, not T
        "2000-01-01T00:00:00Z",  // zone suffix
        " 2000-01-01T00:00:0",
        "2000-13-01T00:00:00",
        "2000-00-01T00:00:00",
        "2001-02-29T00:00:00",  // not a leap year
        "1900-02-29T00:00:00",
        "2000-04-31T00:00:00",
        "2000-01-01T24:00:00",
        "2000-01-01T00:60:00",
        "2000-01-01T00:00:60",
        "0000-01-01T00:00:00",
        "+200-01-01T00:00:00",
        "2000/01/01T00:00:00",
        "12/27/2026 04:00:00",
    };
    for (const char* text : bad) EXPECT_FALSE(Clock::ParseDateTimeText(text).has_value()) << text;
    EXPECT_TRUE(Clock::ParseDateTimeText("2000-02-29T23:59:59").has_value());
    EXPECT_TRUE(Clock::ParseDateTimeText("2400-02-29T00:00:00").has_value());
}

}  // namespace
