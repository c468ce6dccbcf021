#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"

namespace engine {

class GameObject;
class World;

// The prefab templates of one world (Resources::LoadPrefab). Each file is built once into a scene of
// its own, under an inactive holder: templates never wake, and no scene query or load reaches them.
// A template keeps the active flag its file gives, so copies of it get that flag.
// They go with the world; their components are destroyed without ever having woken.
class PrefabCache : public Subsystem {
public:
    PrefabCache();
    ~PrefabCache() override;

    // The world's cache, added on first use.
    static PrefabCache& Of(World& world);

    GameObject* Load(const std::string& relativePath);

    // Run on every template once it is built, before any copy is made (the render system
    // merges static parts here); null for none.
    using TemplateStep = void (*)(GameObject& root);
    static void SetTemplateStep(TemplateStep step) { templateStep_ = step; }

private:
    Scene scene_;
    GameObject* holder_;
    std::unordered_map<std::string, Handle<GameObject>> templates_;
    inline static TemplateStep templateStep_ = nullptr;
};

}  // namespace engine
