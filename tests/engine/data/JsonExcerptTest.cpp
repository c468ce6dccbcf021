/*
 * Checks the short text JsonExcerpt makes of a JSON value, where long strings, long arrays and
 * deep nesting are each cut and marked with "...".
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/JsonExcerpt.h"

using engine::JsonExcerpt;
using nlohmann::json;

namespace {

// Starts from one empty array and wraps it levels - 1 times, so Nested(4) is [[[[]]]].
json Nested(int levels) {
    json value = json::array();
    for (int i = 1; i < levels; ++i) {
        json outer = json::array();
        // Moved rather than copied, since copying would repeat the whole nest at each of up to
        // 5000 levels.
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

TEST(JsonExcerptTest, ShowsKindSizeAndAShortShallowExcerpt) {
    json many = json::array();
    for (int i = 0; i < 1000; ++i) many.push_back(i);
    // Expected cuts: strings after 40 characters, arrays after 4 values, nesting after 4 levels.
    // An empty array at the fourth level has nothing to hide, so it gets no dots.
    const struct {
        const char* label;
        json value;
        std::string expected;
    } cases[] = {
        {"number", 2.5, "2.5"},
        {"short string", "fast", "\"fast\""},
        {"long string", std::string(500, 'x'), "\"" + std::string(40, 'x') + "...\""},
        {"null", nullptr, "null"},
        {"small array", json::array({1, 2}), "an array of 2 values [1,2]"},
        {"long array", many, "an array of 1000 values [0,1,2,3,...]"},
        {"deep array", Nested(5000), "an array of 1 values [[[[...]]]]"},
        {"object", json{{"a", json{{"b", json{{"c", json{{"d", 1}}}}}}}}, "an object of 1 keys {\"a\":{\"b\":{\"c\":{...}}}}"},
        {"empty beyond the levels", Nested(4), "an array of 1 values [[[[]]]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(JsonExcerpt::Of(c.value), c.expected);
    }
}

TEST(JsonExcerptTest, ACutThroughAMultiByteCharacterStillMakesValidText) {
    // The two-byte character fills bytes 40 and 41, so a plain cut at 40 bytes would split it.
    const std::string text = std::string(39, 'x') + "\xC3\xA9" + std::string(10, 'y');
    const std::string shown = JsonExcerpt::Of(text);
    EXPECT_EQ(shown.substr(0, 40), "\"" + std::string(39, 'x'));
    // The parser rejects invalid UTF-8, so a stray half character would throw here.
    EXPECT_NO_THROW(json::parse(shown));
}

}  // namespace
