#include "tests/support/WorldFixture.h"

#include "engine/core/Transform.h"

namespace testing_support {

void WorldFixture::SetUp() {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{});
    world_->scenes().CreateScene("Test");
}

void WorldFixture::TearDown() { world_.reset(); }

engine::GameObject* WorldFixture::Make(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

}  // namespace testing_support
