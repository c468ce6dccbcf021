#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// How often `part` stands in `text`, not overlapping: how many times a run logged a line.
inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace testing_support
