/*
 * Checks UTF-8 decoding and encoding one character at a time. Next reads at a position and moves
 * it on; broken input gives replacement characters instead of stopping.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Utf8;

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // Ends only because Next moves the position forward on each call, broken input included.
    for (std::size_t at = 0; at < text.size();) out.push_back(Utf8::Next(text, at));
    return out;
}

TEST(Utf8Test, DecodesEachLengthAndReplacesBrokenSequencesByteByByte) {
    constexpr char32_t R = Utf8::kReplacement;
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    };
    // A broken sequence costs one replacement per byte, and reading resumes at the next byte. In
    // "interrupted", E2 promises three bytes but meets 'a' too early: E2 and 82 each give R, and
    // the 'a' survives.
    const Case cases[] = {
        {"ascii", "Ab", {U'A', U'b'}},
        {"two bytes", "\xC3\xB1", {U'ñ'}},
        {"three bytes", "\xE2\x82\xAC", {U'€'}},
        {"four bytes", "\xF0\x9F\x9A\x97", {U'\U0001F697'}},
        {"stray continuation", "\x80" "a", {R, U'a'}},
        {"cut at the end", "a\xC3", {U'a', R}},
        {"interrupted", "\xE2\x82" "a", {R, R, U'a'}},
        {"overlong", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past the last code point", "\xF4\x90\x80\x80", {R, R, R, R}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.name;
}

TEST(Utf8Test, EncodeRoundTripsThroughNext) {
    for (const char32_t c : {U'a', U'\u00F1', U'\u20AC', U'\U0001F697', U'\u07FF', U'\u0800', U'\uFFFF'}) {
        char bytes[4];
        // Encode returns how many bytes it wrote, four at most.
        const std::string_view text(bytes, Utf8::Encode(c, bytes));
        std::size_t at = 0;
        EXPECT_EQ(Utf8::Next(text, at), c);
        EXPECT_EQ(at, text.size());
    }
}

}  // namespace
