#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempDir.h"

namespace render_tests {

// The headless render world with a data root of its own, so a test can write the prefab
// or asset it loads next to it.
class EffectsTestScene : public RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(dir_.path());
    }
    void TearDown() override {
        RenderTestScene::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir_.path() / path).parent_path());
        std::ofstream(dir_.path() / path) << text;
    }

    engine::GameObject* Build(const std::string& prefab) {
        Write("prefabs/Test.json", prefab);
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }

private:
    testing_support::TempDir dir_;
    std::filesystem::path previousRoot_;
};

}  // namespace render_tests
