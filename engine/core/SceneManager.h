#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

// Loads scenes by name. Objects marked with DontDestroyOnLoad live in a scene of
// their own and survive every load.
class SceneManager {
public:
    // Fills a fresh scene from its data; the data layer installs it. Throws on bad data.
    using SceneBuilder = std::function<void(Scene& scene, const std::string& name)>;

    SceneManager();
    ~SceneManager();

    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }

    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }
    // Every live scene, the persistent one first.
    std::vector<Scene*> loadedScenes() const;

    // Replaces the loaded scenes (all but persistent objects are destroyed) with `name`:
    // at once outside a frame, at the end of the frame when asked during one.
    void LoadScene(std::string_view name);
    // As LoadScene, and what DontDestroyOnLoad kept goes too (once the new scene is built, before
    // it wakes): the game starts over as it does at launch.
    void LoadSceneDroppingPersistent(std::string_view name);
    // Loads over the next frames; activation happens on a frame after progress reaches 0.9.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // A scene load asked for has not been activated yet (the window stops pacing frames meanwhile).
    bool isLoading() const { return !pending_.empty() || !pendingSync_.empty(); }
    // An empty scene, made active; used by tests and tools that build objects by hand.
    Scene* CreateScene(std::string_view name);

    void DontDestroyOnLoad(GameObject* go);

    // Called once per frame by the world to advance background loads.
    void Tick();
    void DestroyAll();

private:
    void UnloadAllButPersistent();
    void DestroyPersistent(const std::vector<GameObject*>& roots);
    void Activate(const std::string& name, bool dropPersistent = false);
    void LoadSync(std::string_view name, bool dropPersistent);

    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
    };

    SceneBuilder builder_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pending_;
    std::string pendingSync_;
    bool pendingSyncDropsPersistent_ = false;
};

}  // namespace engine
