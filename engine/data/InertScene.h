#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace engine {

class World;

// A scene outside the scene manager whose objects never come alive: it holds the current world's
// batch open for its whole life and destroys its objects before closing it, so no Awake, OnEnable,
// Start or OnDestroy runs for them. The validator builds every file into one.
class InertScene {
public:
    explicit InertScene(std::string name);
    ~InertScene();
    InertScene(const InertScene&) = delete;
    InertScene& operator=(const InertScene&) = delete;

    Scene& scene() { return scene_; }

private:
    World& world_;
    Scene scene_;
};

}  // namespace engine
