/*
 * Turns recipe files into named clips and looks them up. Loading checks the file's shape, then
 * builds its clips in a local map and merges that into the library at the end. A validator check
 * runs the same loading over the sound files.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
std::vector<std::string> CheckSoundFiles(const std::filesystem::path&) {
    std::vector<std::string> errors;
    for (const std::string& file : Resources::ListFiles("sounds", ".json")) {
        try {
            // A fresh library per file keeps names in one file from clashing with those in
            // another; the first error ends that file's check, and the loop goes on to the next.
            AudioClipLibrary().LoadResource(file);
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

// The comma expression gives the constant a value, so that registration runs as part of static
// initialisation.
const bool kSoundCheckRegistered = (DataValidator::RegisterCheck("sound clips", CheckSoundFiles), true);
}  // namespace

void AudioClipLibrary::LoadResource(std::string_view dataPath) { Load(Resources::LoadJson(dataPath), std::string(dataPath)); }

void AudioClipLibrary::Load(const nlohmann::json& recipes, const std::string& file) {
    if (!recipes.is_object() || !recipes.contains("clips") || !recipes["clips"].is_object())
        throw DataError(file, "", "clips", "expected {\"clips\": {\"name\": recipe, ...}}");
    if (recipes.size() != 1) throw DataError(file, "", "", "only \"clips\" belongs at the top");
    // Anything thrown before the merge leaves clips_ as it was.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> loaded;
    float seconds = 0.0f;
    for (const auto& [name, recipe] : recipes["clips"].items()) {
        if (clips_.contains(name)) throw DataError(file, "clip '" + name + "'", "", "a clip of this name is already loaded");
        auto segments = SoundRecipeReader(file, name).Read(recipe);
        seconds += SoundRecipeReader::Length(segments);
        // The total runs across clips, so the error names the one that crosses the limit: 400 s
        // followed by 250 s fails at the second, with 650 s.
        if (seconds > kMostSecondsPerFile)
            throw DataError(file, "clip '" + name + "'", "",
                            fmt::format("the file's clips up to this one last {} s; a file may hold at most {} s of sound",
                                        seconds, kMostSecondsPerFile));
        loaded.emplace(name, std::make_unique<AudioClip>(name, std::move(segments)));
    }
    // The name check above means merge leaves nothing behind. Clips already handed out by Find
    // keep their address.
    clips_.merge(loaded);
}

const AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

}  // namespace engine
