#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by name, synthesised from recipe files: {"clips": {"name": recipe, ...}} (see
// SoundRecipeReader). A file loads whole or not at all; clips stay until the library goes.
// Every file under sounds/ is read by the data validator as well.
class AudioClipLibrary {
public:
    // The samples of a file's clips are all made at load: ten minutes of sound is about 26 MB.
    static constexpr float kMostSecondsPerFile = 600.0f;

    // Reads a data file through Resources.
    void LoadResource(std::string_view dataPath);
    // `file` names the source in errors.
    void Load(const nlohmann::json& recipes, const std::string& file);

    const AudioClip* Find(std::string_view name) const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine
