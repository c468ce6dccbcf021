/*
 * Turns numbers into text without consulting the system locale.
 */
#include "game/core/NumberFormat.h"

#include <cstdlib>

#include <fmt/format.h>

namespace NumberFormat {

std::string Plain(double value) { return fmt::format("{}", value); }

std::string Signed(int value) { return value < 0 ? fmt::format("{}", value) : fmt::format("+{}", value); }

std::string Grouped(long long value) {
    // Negating as unsigned keeps the lowest long long defined, where signed negation would
    // overflow.
    const std::string digits = fmt::format("{}", value < 0 ? -static_cast<unsigned long long>(value)
                                                           : static_cast<unsigned long long>(value));
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in when a multiple of three digits remains: 10000 gets it at i = 2. Testing i
        // > 0 stops "123" becoming ".123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

}  // namespace NumberFormat
