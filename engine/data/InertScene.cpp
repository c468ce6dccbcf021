#include "engine/data/InertScene.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
World& CurrentWorld() {
    if (World* world = World::Current()) return *world;
    throw std::logic_error("InertScene needs a World");
}
}  // namespace

InertScene::InertScene(std::string name) : world_(CurrentWorld()), scene_(std::move(name)) { world_.BeginBatch(); }

InertScene::~InertScene() {
    // Destroyed before the batch closes: closing it skips destroyed components instead of waking them.
    for (GameObject* root : scene_.GetRootGameObjects()) world_.DestroyImmediate(root);
    world_.EndBatch();
}

}  // namespace engine
