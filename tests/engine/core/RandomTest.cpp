/*
 * Checks the bounds of Random's int, float and unit draws, and that the same seed repeats the same
 * value.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(7);
    bool sawLow = false, sawHigh = false;
    // With three possible ints, 2000 draws make missing 0 or 2 practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);  // b excluded
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        const float f = Random::Range(2.0f, -1.0f);  // reversed bounds allowed
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its bound.
    EXPECT_EQ(Random::Range(4, 4), 4);

    Random::InitState(42);
    const float a = Random::value();
    Random::InitState(42);
    EXPECT_EQ(a, Random::value());
}
