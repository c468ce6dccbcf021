#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGBA pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
