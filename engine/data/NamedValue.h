#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/LoadContext.h"

namespace engine {

// Reads an enumeration written by name in data ("Center"), so that reordering the
// enumeration never changes what a file means. Fails listing the names it knows.
template <class E, std::size_t N>
void ReadNamedValue(const nlohmann::json& j, E& out, LoadContext& ctx, const std::pair<std::string_view, E> (&names)[N],
                    std::string_view kind) {
    if (j.is_string())
        for (const auto& [name, value] : names)
            if (j.get_ref<const std::string&>() == name) {
                out = value;
                return;
            }
    std::string known;
    for (const auto& entry : names) known += (known.empty() ? "\"" : ", \"") + std::string(entry.first) + "\"";
    ctx.Fail("unknown " + std::string(kind) + " " + j.dump() + " (expected one of " + known + ")");
}

}  // namespace engine
