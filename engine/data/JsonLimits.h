#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a data file's JSON may hold beyond its syntax, checked on the text before it is parsed: values
// nested at most kMaxDepth levels (deeper ones would exhaust the stack of whatever walks them), and
// numbers a double can hold. A breach is a DataError naming the file, the line and column and the
// field path ("children[2].transform.position[0]"). Syntax errors are left to the parser.
class JsonLimits {
public:
    JsonLimits() = delete;

    static constexpr int kMaxDepth = 64;

    static void Check(std::string_view text, const std::string& file);
};

}  // namespace engine
