#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Writes RGBA images as PNG with uncompressed (stored) deflate blocks: larger files,
// but no compression library needed.
class PngWriter {
public:
    static std::vector<std::uint8_t> Encode(const Image& image);
    // False (and a log line) when the file cannot be written.
    static bool Write(const std::string& path, const Image& image);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::vector<std::uint8_t>& data);
};

}  // namespace engine
