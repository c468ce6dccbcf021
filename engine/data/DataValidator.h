#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Checks everything under a data root without running the game: loads settings/tags_layers.json,
// builds every scene and prefab file where nothing comes alive (no Awake side effects), then runs
// the checks other data kinds registered. One line per error, and it keeps going after each.
// The settings and data root in use before the call are back in place after it.
class DataValidator {
public:
    // Returns one line per problem found under `dataRoot`.
    using Check = std::function<std::vector<std::string>(const std::filesystem::path& dataRoot)>;

    static std::vector<std::string> ValidateAll(const std::filesystem::path& dataRoot);

    // Checks run after the scenes and prefabs, in the order registered; a check that throws is
    // reported as one line under its name.
    static void RegisterCheck(std::string name, Check check);
    static void UnregisterCheck(std::string_view name);
};

}  // namespace engine
