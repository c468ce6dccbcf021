#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// How an error message shows a value from a data file. A scalar reads as it was written (a long string
// cut short); an array or an object as its kind and size with an excerpt a few levels deep, so a huge
// or deeply nested value never makes a huge message, and writing it never recurses deeper than that.
class JsonExcerpt {
public:
    JsonExcerpt() = delete;

    static std::string Of(const nlohmann::json& value);
};

}  // namespace engine
