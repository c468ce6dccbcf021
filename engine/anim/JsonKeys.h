#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/data/LoadContext.h"

namespace engine {

// Animation data is written by hand: a misspelt key must be an error rather than a
// silently missing curve or length.
void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known, LoadContext& ctx);

}  // namespace engine
