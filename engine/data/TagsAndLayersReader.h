#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TagsAndLayers.h"

namespace engine {

// Reads the tags, layers and layer contact matrix of a settings file
// (`{"tags": [...], "layers": {"8": "Player"}, "ignoreCollisions": [["A", "B"]]}`).
class TagsAndLayersReader {
public:
    // Throws DataError naming `file` and the field on bad content.
    static TagsAndLayers::Settings Read(const nlohmann::json& j, const std::string& file);
    // Reads and applies; the settings in force stay as they were when reading fails.
    static void Load(const nlohmann::json& j, const std::string& file);
};

}  // namespace engine
