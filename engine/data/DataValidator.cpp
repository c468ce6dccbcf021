/*
 * Gathers data errors as text lines, catching exceptions per file or check so that one failure
 * does not hide the next. ValidateAll swaps in the data root, loads the settings, builds each
 * scene and prefab into its own scratch scene, then runs the registered checks. Restorer objects
 * undo the swaps on every way out.
 */
#include "engine/data/DataValidator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/data/TagsAndLayersReader.h"
#include "engine/core/World.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace engine {

namespace {
constexpr const char* kSettingsFile = "settings/tags_layers.json";

// Created on first use, so checks can be registered even during another file's static
// initialisation.
std::vector<std::pair<std::string, DataValidator::Check>>& Checks() {
    static std::vector<std::pair<std::string, DataValidator::Check>> checks;
    return checks;
}

// Puts the data root back when validation ends.
class RootRestorer {
public:
    explicit RootRestorer(const std::filesystem::path& root) : previous_(Resources::root()) { Resources::SetRoot(root); }
    ~RootRestorer() { Resources::SetRoot(previous_); }

private:
    std::filesystem::path previous_;
};

// Puts the tags, layers and contact matrix back when validation ends (tests validate fixtures
// between other tests).
class SettingsRestorer {
public:
    SettingsRestorer() {
        settings_["tags"] = TagsAndLayers::tags();
        for (int layer = 0; layer < TagsAndLayers::kLayerCount; ++layer) {
            settings_["layers"][std::to_string(layer)] = TagsAndLayers::LayerToName(layer);
            // Starting at layer visits each pair once, a layer with itself included.
            for (int other = layer; other < TagsAndLayers::kLayerCount; ++other)
                if (TagsAndLayers::GetIgnoreLayerCollision(layer, other)) ignored_.emplace_back(layer, other);
        }
    }
    ~SettingsRestorer() {
        TagsAndLayersReader::Load(settings_, "<settings before validation>");
        // settings_ holds only tags and layer names, so the ignored pairs are set again
        // separately.
        for (auto [a, b] : ignored_) TagsAndLayers::IgnoreLayerCollision(a, b);
    }

private:
    nlohmann::json settings_;
    std::vector<std::pair<int, int>> ignored_;
};

template <class Build>
void CheckFile(const std::string& file, Build build, std::vector<std::string>& errors) {
    try {
        // Inside the try, so the scratch scene is already gone when the error is recorded.
        InertScene scratch("validation: " + file);
        build(scratch.scene(), file);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // A failure in prefabs/A.json while building scenes/Main.json becomes "scenes/Main.json:
        // prefabs/A.json: ...", while one already starting with the file's name stays as it is.
        errors.push_back(what.starts_with(file) ? what : file + ": " + what);
    }
}

void LoadSettings(std::vector<std::string>& errors) {
    try {
        TagsAndLayersReader::Load(Resources::LoadJson(kSettingsFile), kSettingsFile);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
}
}  // namespace

std::vector<std::string> DataValidator::ValidateAll(const std::filesystem::path& dataRoot) {
    if (!std::filesystem::is_directory(dataRoot)) return {dataRoot.string() + ": no such data directory"};
    RootRestorer root(dataRoot);
    SettingsRestorer settings;
    std::optional<World> ownWorld;
    // A current world is reused, because constructing another would replace it and reset Time and
    // Random. Declared after the restorers, an own world is destroyed before they run.
    if (!World::Current()) ownWorld.emplace();

    std::vector<std::string> errors;
    LoadSettings(errors);
    for (const std::string& file : Resources::ListFiles("scenes", ".json"))
        CheckFile(file, [](Scene& scene, const std::string& f) { SceneLoader::BuildScene(scene, f); }, errors);
    for (const std::string& file : Resources::ListFiles("prefabs", ".json"))
        CheckFile(file, [](Scene& scene, const std::string& f) { SceneLoader::BuildPrefab(scene, f); }, errors);
    for (const auto& [name, check] : Checks()) {
        try {
            for (std::string& line : check(dataRoot)) errors.push_back(std::move(line));
        } catch (const std::exception& e) {
            errors.push_back(name + ": " + e.what());
        }
    }
    return errors;
}

void DataValidator::RegisterCheck(std::string name, Check check) {
    auto& checks = Checks();
    // Names are unique, so UnregisterCheck removes one check at most; an unknown name changes
    // nothing there.
    if (std::any_of(checks.begin(), checks.end(), [&](const auto& c) { return c.first == name; }))
        throw std::logic_error("data check registered twice: " + name);
    checks.emplace_back(std::move(name), std::move(check));
}

void DataValidator::UnregisterCheck(std::string_view name) {
    std::erase_if(Checks(), [&](const auto& c) { return c.first == name; });
}

}  // namespace engine
