/*
 * Turns a JSON value into short text for messages: scalars go through Scalar, containers through
 * Write, which recurses with a falling level count and limits both depth and width.
 */
#include "engine/data/JsonExcerpt.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr int kLevels = 2;               // containers shown inside the outermost one
constexpr std::size_t kMembers = 4;      // members shown per container
constexpr std::size_t kStringLength = 40;

// A cut may split a UTF-8 sequence: the broken bytes are written as replacement characters.
std::string Dump(const nlohmann::json& scalar) {
    return scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Scalar(const nlohmann::json& value) {
    if (!value.is_string()) return Dump(value);
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() <= kStringLength) return Dump(value);
    std::string cut = Dump(nlohmann::json(text.substr(0, kStringLength)));
    // Dump ends with a closing quote, so inserting before the last character keeps the dots inside
    // the string. Cutting first and dumping second keeps escapes whole.
    return cut.insert(cut.size() - 1, "...");
}

void Write(const nlohmann::json& value, int levels, std::string& out) {
    if (!value.is_structured()) {
        out += Scalar(value);
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    // Of starts at 2, so containers at levels 2, 1 and 0 list their members and one at -1 is
    // reduced to dots: [[[[1]]]] prints as [[[[...]]]].
    if (levels < 0) {
        out += value.empty() ? "" : "...";
    } else {
        std::size_t shown = 0;
        for (auto it = value.begin(); it != value.end() && shown < kMembers; ++it, ++shown) {
            if (shown > 0) out += ',';
            if (object) out += Scalar(nlohmann::json(it.key())) + ':';
            Write(*it, levels - 1, out);
        }
        // For example, [1,2,3,4,5,6] becomes [1,2,3,4,...].
        if (shown < value.size()) out += ",...";
    }
    out += object ? '}' : ']';
}
}  // namespace

std::string JsonExcerpt::Of(const nlohmann::json& value) {
    if (!value.is_structured()) return Scalar(value);
    std::string out = value.is_object() ? "an object of " + std::to_string(value.size()) + " keys "
                                        : "an array of " + std::to_string(value.size()) + " values ";
    Write(value, kLevels, out);
    return out;
}

}  // namespace engine
