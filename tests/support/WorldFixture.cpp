/*
 * Gives each test its own world with one scene, dropped again at teardown, and helpers to fill it
 * with objects and scripted input.
 */
#include "tests/support/WorldFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace testing_support {

// Until this runs `world_` is null, so an overriding fixture calls it before using `world()` or
// stepping frames.
void WorldFixture::SetUp() {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{});
    world_->scenes().CreateScene("Test");
}

void WorldFixture::TearDown() { world_.reset(); }

engine::GameObject* WorldFixture::Make(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

engine::InputSystem& WorldFixture::InstallScriptedInput(engine::ScriptedInputSource*& source) {
    auto owned = std::make_unique<engine::ScriptedInputSource>();
    // Taken before the move below, which leaves `owned` null; the caller's pointer does not own
    // the source.
    source = owned.get();
    return *static_cast<engine::InputSystem*>(
        world_->AddSubsystem(std::make_unique<engine::InputSystem>(std::move(owned))));
}

}  // namespace testing_support
