#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
class InputSystem;
class ScriptedInputSource;
}

namespace testing_support {

// A headless world with a fixed 1/60 s frame and a seeded random source, plus
// helpers to build objects and step time.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return *world_; }
    engine::GameObject* Make(const std::string& name = "GameObject", engine::Transform* parent = nullptr);
    void StepFrames(int n) { world_->StepFrames(n); }
    void StepSeconds(double s) { world_->StepSeconds(s); }
    // The real input system fed by a script, as the game reads it in every frame.
    engine::InputSystem& InstallScriptedInput(engine::ScriptedInputSource*& source);

    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
