/*
 * Builds a prefab file on its first request and hands out the same template afterwards, with the
 * templates parented under one holder.
 */
#include "engine/data/PrefabCache.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace engine {

PrefabCache::PrefabCache()
    : scene_("Prefab Templates"), holder_(scene_.Adopt(std::make_unique<GameObject>("Prefab Templates"))) {
    holder_->SetActive(false);
}

PrefabCache::~PrefabCache() = default;

PrefabCache& PrefabCache::Of(World& world) {
    if (auto* cache = world.GetSubsystem<PrefabCache>()) return *cache;
    return static_cast<PrefabCache&>(*world.AddSubsystem(std::make_unique<PrefabCache>()));
}

GameObject* PrefabCache::Load(const std::string& relativePath) {
    // Keyed by where the file is, so a change of data root never serves a stale template.
    const std::string key = (Resources::root() / relativePath).lexically_normal().string();
    // A new key starts with an empty handle, which leads to a build. The reference stays valid if
    // the map grows meanwhile, since unordered_map does not move its elements.
    Handle<GameObject>& entry = templates_[key];
    if (!entry) {
        entry = SceneLoader::BuildPrefab(scene_, relativePath, holder_->transform());
        if (templateStep_ && entry) templateStep_(*entry.get());
    }
    return entry.get();
}

}  // namespace engine
