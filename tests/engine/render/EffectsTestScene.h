#pragma once

#include <memory>
#include <string>

#include "engine/data/SceneLoader.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/DataRoot.h"

namespace render_tests {

// The headless render world with a data root of its own, so a test can write the prefab
// or asset it loads next to it.
class EffectsTestScene : public RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        data_ = std::make_unique<testing_support::DataRoot>();
    }
    void TearDown() override {
        RenderTestScene::TearDown();
        data_.reset();
    }

    void Write(const std::string& path, const std::string& text) { data_->Write(path, text); }

    engine::GameObject* Build(const std::string& prefab) {
        Write("prefabs/Test.json", prefab);
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }

private:
    std::unique_ptr<testing_support::DataRoot> data_;
};

}  // namespace render_tests
