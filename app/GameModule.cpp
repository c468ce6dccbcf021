#include "app/GameModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/TagsAndLayersReader.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "game/core/GameLoader.h"

namespace app {

namespace {

constexpr const char* kTagsAndLayers = "settings/tags_layers.json";
constexpr const char* kGameClips = "sounds/game_clips.json";
constexpr const char* kLoadingScene = "Loading";

}  // namespace

void InstallGame(engine::World& world) {
    // The game's objects carry the tags and layers its rules test ("Player", "Enemy",
    // "PlayerModel", ...): the scenes only load once they are known.
    engine::TagsAndLayersReader::Load(engine::Resources::LoadJson(kTagsAndLayers), kTagsAndLayers);
    // The sound manager's entries play these clips, so they are there before any scene
    // loads; a world without an audio system stays silent.
    if (auto* audio = world.GetSubsystem<engine::AudioSystem>()) audio->clips().LoadResource(kGameClips);
}

std::string FirstSceneToLoad(const std::string& asked) {
    return asked == GameLoader::kGameScene ? kLoadingScene : asked;
}

}  // namespace app
