/*
 * Fixture for tests that read back rendered pixels: it opens a 200 by 200 window, attaches a
 * render system to it and adds a camera that clears to black. Tests build a scene, step a frame,
 * capture it and look up colours by world position. The window has to exist before the render
 * system and outlive it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/WorldFixture.h"

namespace render_tests {

// Real pixels: a window under the X display (xvfb-run in CI); skipped where there is none.
class GlPixelScene : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so window, render and camera stay null and the test
        // body does not run.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run to check real pixels";
        window = std::make_unique<engine::Window>(engine::Window::Options{200, 200, "effects check", false, 0});
        WorldFixture::SetUp();
        render = static_cast<engine::RenderSystem*>(world().AddSubsystem(engine::RenderSystem::ForWindow(*window)));
        engine::GameObject* eye = Make("Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
        camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    }
    void TearDown() override {
        // The world holds the render system that draws into the window, so it is taken down first.
        WorldFixture::TearDown();
        window.reset();
    }

    // The colour where `world` lands on screen.
    glm::ivec3 PixelAt(const engine::Image& image, const glm::vec3& world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while image rows count down from the top: in a
        // 200-row image, screen y 50 is row 149. The point must be on screen, as nothing here
        // checks the range.
        const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }

    static std::shared_ptr<engine::Texture> Solid(const glm::vec4& color) {
        engine::TextureRecipe r;
        // A gradient with a single colour is that colour throughout.
        r.kind = engine::TextureRecipe::Kind::Gradient;
        r.width = r.height = 8;
        r.colors = {color};
        return std::make_shared<engine::Texture>("solid", r);
    }

    std::unique_ptr<engine::Window> window;
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace render_tests
