#pragma once

#include <vector>

// Per template type, a count (cells or slots of that type in one pattern, or the
// greatest such count over all patterns).
struct SetFloatItemType {
    std::vector<int> item;
};
