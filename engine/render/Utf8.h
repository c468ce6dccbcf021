#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Walks UTF-8 text one code point at a time. A byte that starts no valid sequence (a stray
// continuation, a cut or overlong sequence, a surrogate) reads as U+FFFD and moves on by
// one byte, so broken text still shows where it is broken.
class Utf8 {
public:
    static constexpr char32_t kReplacement = U'\uFFFD';

    // The code point starting at `at`, which moves past it; `at` must be below text.size().
    static char32_t Next(std::string_view text, std::size_t& at);
    // Writes `c` (a valid code point) into `out`; returns the bytes written, 1 to 4.
    static std::size_t Encode(char32_t c, char (&out)[4]);
};

}  // namespace engine
