/*
 * Gives rendering tests a world that draws without a window, plus short ways to put cameras and
 * boxes into it. SetUp has to run before the helpers, since it creates the world's render system
 * and sets the screen size.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/WorldFixture.h"

namespace render_tests {

// Counts the visibility hooks its object receives.
class VisibilityCounter : public engine::Component {
public:
    // Plain counts of calls, so a test can tell one hook call from a repeated one.
    int becameVisible = 0;
    int becameInvisible = 0;
    void OnBecameVisible() override { ++becameVisible; }
    void OnBecameInvisible() override { ++becameInvisible; }
};

// A headless world with the render system, a phone-sized screen and helpers to place
// cameras and unit boxes.
class RenderTestScene : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        // The cast relies on AddSubsystem returning the object made by Headless(). The pointer is
        // for looking at the system and is not deleted here.
        render = static_cast<engine::RenderSystem*>(world().AddSubsystem(engine::RenderSystem::Headless()));
    }

    // The default tag marks the main camera, so a test that wants a second, ordinary one passes
    // another tag.
    engine::Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f),
                               const std::string& tag = "MainCamera") {
        engine::GameObject* go = Make("Camera");
        go->tag = tag;
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* camera = go->AddComponent<engine::Camera>();
        // Objects more than 100 units ahead are cut off, which gives tests a fixed limit to place
        // things beyond.
        camera->SetFarClipPlane(100.0f);
        return camera;
    }

    engine::MeshRenderer* MakeBox(const glm::vec3& position, const std::string& name = "Box") {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Boxes share the one mesh that Primitives keeps for the name. No material is set here.
        r->SetMesh(engine::Primitives::Find("box"));
        return r;
    }

    engine::RenderSystem* render = nullptr;
};

}  // namespace render_tests
