/*
 * Base fixture for the physics tests: it adds a PhysicsSystem to the test world, advances the
 * world by fixed steps and builds box objects.
 */
#pragma once

#include <memory>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// A headless world with physics, stepped one fixed step per frame.
class PhysicsFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The world owns the system; physics is a plain pointer for tests that read its counters
        // or query it directly.
        physics = static_cast<engine::PhysicsSystem*>(world().AddSubsystem(std::make_unique<engine::PhysicsSystem>()));
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // Tests may change the shared layer matrix, so the defaults are restored, after the world
        // that used them is gone.
        engine::TagsAndLayers::ResetToDefaults();
    }

    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) world().Frame(engine::Time::kFixedStep);
    }

    // Sets the collider's size and leaves the scale alone, so faces lie half a size from position:
    // the default box at z = 5 spans 4.5 to 5.5.
    engine::GameObject* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }

    engine::PhysicsSystem* physics = nullptr;
};

}  // namespace testing_support
