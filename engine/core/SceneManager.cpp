/*
 * Swaps whole scenes in and out around one persistent scene that is created up front and never
 * replaced. A load asked for during a frame is stored and carried out by the per-frame tick;
 * outside a frame it runs at once. Both ways, and background loads too, end in the same activation
 * step, which builds the new scene before it tears down the old ones. Loading and teardown need a
 * current world.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out{persistent_.get()};
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

// Scenes loaded earlier stay loaded; only the active one changes.
Scene* SceneManager::CreateScene(std::string_view name) {
    scenes_.push_back(std::make_unique<Scene>(std::string(name)));
    active_ = scenes_.back().get();
    return active_;
}

void SceneManager::UnloadAllButPersistent() {
    World* world = World::Current();
    // The roots come as a separate list, so destroying them cannot upset the walk.
    for (auto& scene : scenes_)
        for (GameObject* root : scene->GetRootGameObjects()) world->DestroyImmediate(root);
    scenes_.clear();
    active_ = nullptr;
}

void SceneManager::DestroyPersistent(const std::vector<GameObject*>& roots) {
    World* world = World::Current();
    for (GameObject* root : roots) world->DestroyImmediate(root);
    // This scene outlives its objects, so they are swept here; the other scenes free theirs when
    // they are dropped.
    persistent_->RemoveDestroyed();
}

void SceneManager::Activate(const std::string& name, bool dropPersistent) {
    if (!builder_) throw std::runtime_error("no scene builder installed; cannot load scene '" + name + "'");
    // Build into a detached scene first: broken data must not leave half a scene behind.
    auto scene = std::make_unique<Scene>(name);
    Scene* previousActive = active_;
    // Taken before the build: the new scene's own persistent objects join the persistent scene as it is built.
    const std::vector<GameObject*> keptBefore = dropPersistent ? persistent_->GetRootGameObjects() : std::vector<GameObject*>{};
    // The new scene counts as active while it is built, so a builder that asks for the active
    // scene gets this one.
    active_ = scene.get();
    World* world = World::Current();
    world->BeginBatch();
    try {
        builder_(*scene, name);
    } catch (...) {
        // The batch is closed on the failure path as well, so each BeginBatch() has its
        // EndBatch(). The old scenes have not been touched yet, and the previous active scene is
        // put back.
        world->EndBatch();
        active_ = previousActive;
        for (GameObject* root : scene->GetRootGameObjects()) world->DestroyImmediate(root);
        throw;
    }
    // Teardown runs with the old scene active again; the new one takes over once the old ones are
    // gone.
    active_ = previousActive;
    UnloadAllButPersistent();
    if (dropPersistent) DestroyPersistent(keptBefore);
    scenes_.push_back(std::move(scene));
    active_ = scenes_.back().get();
    Time::levelLoadTime_ = Time::time_;
    world->EndBatch();
}

void SceneManager::LoadScene(std::string_view name) { LoadSync(name, false); }

void SceneManager::LoadSceneDroppingPersistent(std::string_view name) { LoadSync(name, true); }

void SceneManager::LoadSync(std::string_view name, bool dropPersistent) {
    if (World::Current()->inFrame()) {
        // One slot only: a second request in the same frame replaces the first, including its
        // choice about persistent objects.
        pendingSync_ = name;
        pendingSyncDropsPersistent_ = dropPersistent;
    } else {
        Activate(std::string(name), dropPersistent);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), op, 0});
    return op;
}

void SceneManager::Tick() {
    // The exchanges empty the request before Activate() runs, so a builder that throws is not
    // retried on the next tick.
    if (!pendingSync_.empty())
        Activate(std::exchange(pendingSync_, {}), std::exchange(pendingSyncDropsPersistent_, false));
    if (pending_.empty()) return;
    PendingLoad& load = pending_.front();
    // Stage 0 reports the read, stage 1 holds at 0.9 until activation is allowed.
    if (load.stage == 0) {
        load.op->progress_ = 0.5f;
        load.stage = 1;
        return;
    }
    // The earliest activation is the second tick that reaches this load: the first reports 0.5 and
    // returns. Later loads wait behind the front one.
    load.op->progress_ = 0.9f;
    if (!load.op->allowSceneActivation) return;
    // Taken out before Activate(): the erase invalidates `load`, and a builder may queue further
    // loads.
    PendingLoad done = std::move(load);
    pending_.erase(pending_.begin());
    Activate(done.name);
    done.op->progress_ = 1.0f;
    done.op->done_ = true;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    GameObject* top = root->gameObject();
    Scene* from = top->scene();
    if (!from || from == persistent_.get()) return;
    // The whole tree moves, starting from the topmost parent, even if `go` is a child deep inside
    // it.
    top->ForEachInTree([&](GameObject* o) { persistent_->Adopt(from->Release(o)); });
}

void SceneManager::DestroyAll() {
    UnloadAllButPersistent();
    DestroyPersistent(persistent_->GetRootGameObjects());
}

}  // namespace engine
