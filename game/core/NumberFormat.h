#pragma once

#include <string>

// The number forms the game shows or sends, written once.
namespace NumberFormat {

// Decimal in the shortest form that reads back the same: 5000 gives "5000", 2.5 gives "2.5".
std::string Plain(double value);
// A sign before every amount, zero included: 200 gives "+200", -500 "-500", 0 "+0".
std::string Signed(int value);
// Whole number with "." between groups of three: 10000 gives "10.000", -1234 "-1.234".
std::string Grouped(long long value);

}  // namespace NumberFormat
