#pragma once

#include <vector>

// Item patterns laid on consecutive floors, first to last.
struct MultiplePattern {
    std::vector<int> patterns;
};
