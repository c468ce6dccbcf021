#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Every read of game data goes through here. Paths are relative to the data root and written with
// '/'; absolute paths, any ".." part and anything whose real location (links resolved) lies outside
// the root are refused with a DataError naming the path.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    // Empty until SetRoot.
    static const std::filesystem::path& root();

    static std::string ReadText(std::string_view relativePath);
    // Syntax errors, and values past JsonLimits (too deep, numbers out of range), are DataErrors naming
    // the file, line and column.
    static nlohmann::json LoadJson(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    // Files under `relativeDir` (recursively) ending in `extension`, as data paths, sorted; none
    // when the directory does not exist.
    static std::vector<std::string> ListFiles(std::string_view relativeDir, std::string_view extension);

    // The template of a prefab file for Instantiate: built once per world, inactive, outside every
    // scene the scene manager knows.
    static GameObject* LoadPrefab(std::string_view relativePath);

    // Drops every cached asset that nothing else holds any more (shared materials and animator
    // controllers); the next use reads its file afresh. Returns how many went.
    static std::size_t UnloadUnusedAssets();
    // How a cache in a layer above this one drops its unused assets (it returns how many went);
    // registered once, from a static initialiser.
    using UnusedAssetDropper = std::size_t (*)();
    static void RegisterUnusedAssetDropper(UnusedAssetDropper dropper);
    // For the droppers: erases the entries of a map of shared pointers that only the map holds.
    template <class SharedMap>
    static std::size_t EraseUnshared(SharedMap& cache) {
        return std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    }

private:
    // The real file a data path names, after the checks above.
    static std::filesystem::path Resolve(std::string_view relativePath);
};

}  // namespace engine
