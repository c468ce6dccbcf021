#include "engine/audio/AudioClipLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"

namespace engine {

void AudioClipLibrary::LoadResource(std::string_view dataPath) { Load(Resources::LoadJson(dataPath), std::string(dataPath)); }

void AudioClipLibrary::Load(const nlohmann::json& recipes, const std::string& file) {
    if (!recipes.is_object() || !recipes.contains("clips") || !recipes["clips"].is_object())
        throw DataError(file, "", "clips", "expected {\"clips\": {\"name\": recipe, ...}}");
    if (recipes.size() != 1) throw DataError(file, "", "", "only \"clips\" belongs at the top");
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> loaded;
    for (const auto& [name, recipe] : recipes["clips"].items()) {
        if (clips_.contains(name)) throw DataError(file, "clip '" + name + "'", "", "a clip of this name is already loaded");
        loaded.emplace(name, std::make_unique<AudioClip>(name, SoundRecipeReader(file, name).Read(recipe)));
    }
    clips_.merge(loaded);
}

const AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

}  // namespace engine
