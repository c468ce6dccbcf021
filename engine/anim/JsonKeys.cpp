/*
 * Reports a key of a JSON object that is missing from the caller's list to the load context by
 * name.
 */
#include "engine/anim/JsonKeys.h"

#include <algorithm>

namespace engine {

void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known, LoadContext& ctx) {
    for (const auto& item : object.items())
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            ctx.Fail("unknown key '" + item.key() + "'");
}

}  // namespace engine
