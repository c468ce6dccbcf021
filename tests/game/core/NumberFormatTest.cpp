/*
 * Pins the exact text the game gives its numbers: signed amounts, whole numbers grouped by dots,
 * and plain decimals.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/NumberFormat.h"

namespace {

TEST(NumberFormatTest, SignedAmountsCarryTheirSignAndZeroIsPlusZero) {
    const std::pair<int, const char*> cases[] = {{200, "+200"}, {-500, "-500"}, {0, "+0"}, {1, "+1"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberFormat::Signed(value), text) << value;
}

TEST(NumberFormatTest, GroupsOfThreeAreSeparatedByDots) {
    // 999 and 1000 lie on either side of the first separator; -1234 shows that the sign takes no
    // part in the grouping.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {10000, "10.000"}, {1234567, "1.234.567"}, {-1234, "-1.234"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberFormat::Grouped(value), text) << value;
}

TEST(NumberFormatTest, PricesReadInTheirShortestDecimalForm) {
    // A whole value shows neither point nor fraction.
    EXPECT_EQ(NumberFormat::Plain(5000.0), "5000");
    EXPECT_EQ(NumberFormat::Plain(2.5), "2.5");
    EXPECT_EQ(NumberFormat::Plain(0.0), "0");
}

}  // namespace
