/*
 * Switches the real-time clock to a hand-moved test source and back, checking that it holds still
 * between advances.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using engine::Time;

namespace {

TEST(TimeRealtimeTest, TheTestSourceHoldsAndMovesUntilRealTimeIsBack) {
    const float before = Time::realtimeSinceStartup();
    Time::AdvanceRealtime(1000.0);  // no test source: nothing moves
    EXPECT_LT(Time::realtimeSinceStartup(), before + 1000.0f);

    Time::SetRealtimeForTests(240.0);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 240.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 240.0f);
    Time::AdvanceRealtime(0.5);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 240.5f);

    Time::UseSystemRealtime();
    const float now = Time::realtimeSinceStartup();
    EXPECT_GE(now, before);
    // The margin is below the held 240.5, so a source left in place fails whenever before is under
    // 40.5.
    EXPECT_LT(now, before + 200.0f);
}

}  // namespace
