#include "app/GameModule.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/data/Resources.h"

namespace app {

namespace {

constexpr const char* kTagsAndLayers = "settings/tags_layers.json";

}  // namespace

void InstallGame(engine::World&) {
    // The game's objects carry the tags and layers its rules test ("Player", "Enemy",
    // "PlayerModel", ...): the scenes only load once they are known.
    engine::TagsAndLayers::Load(engine::Resources::LoadJson(kTagsAndLayers), kTagsAndLayers);
}

}  // namespace app
