#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Font.h"
#include "engine/render/TextureRegion.h"
#include "engine/ui/UIRoot.h"
#include "tests/support/WorldFixture.h"

namespace ui_tests {

// A headless world with the render system, a 540x960 screen and a UIRoot 960 units tall
// (one unit per pixel, UI origin at pixel (270, 480)), plus helpers to place widgets.
class UITestScene : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        render = static_cast<engine::RenderSystem*>(world().AddSubsystem(engine::RenderSystem::Headless()));
        root = Make("UI")->AddComponent<engine::UIRoot>();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Application::ResetForTests();
    }

    // A new object under `parent` (the root by default) at `position` (UI units) with a T.
    template <class T>
    T* Add(const std::string& name, glm::vec2 position = glm::vec2(0.0f), engine::Transform* parent = nullptr) {
        engine::GameObject* go = Make(name, parent ? parent : root->transform());
        go->transform()->SetLocalPosition(glm::vec3(position, 0.0f));
        return go->AddComponent<T>();
    }

    std::vector<engine::OverlayQuad> Collect() {
        std::vector<engine::OverlayQuad> quads;
        root->CollectOverlay(quads);
        return quads;
    }

    engine::RenderSystem* render = nullptr;
    engine::UIRoot* root = nullptr;
};

// While it lives, the UI font is searched for under `dirs` (as $XDG_DATA_DIRS); the
// default font is looked for again on either side. "/nonexistent" gives no font at all.
class FontSearchDirs {
public:
    explicit FontSearchDirs(const std::string& dirs) {
        if (const char* old = std::getenv("XDG_DATA_DIRS")) saved_ = old;
        setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
        engine::Font::SetDefaultFile("");
    }
    ~FontSearchDirs() {
        if (saved_) setenv("XDG_DATA_DIRS", saved_->c_str(), 1);
        else unsetenv("XDG_DATA_DIRS");
        engine::Font::SetDefaultFile("");
    }
    FontSearchDirs(const FontSearchDirs&) = delete;
    FontSearchDirs& operator=(const FontSearchDirs&) = delete;

private:
    std::optional<std::string> saved_;
};

// One channel (0 red .. 3 alpha) of texel (x, y), rows from the top.
inline int ChannelAt(const engine::Image& image, int x, int y, int channel) {
    const std::size_t texel = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
    return image.rgba[texel * 4 + static_cast<std::size_t>(channel)];
}

inline void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A quad's uv (atlas texture coordinates) as a share of `region`: 0..1 across it, rows top down.
inline glm::vec2 UvIn(const engine::TextureRegion& region, glm::vec2 uv) {
    return (uv - region.uvMin) / (region.uvMax - region.uvMin);
}

// Whether the quad's every uv lies inside `region` (it draws from that picture).
inline bool DrawsFrom(const engine::OverlayQuad& quad, const engine::TextureRegion& region) {
    if (quad.texture != region.texture) return false;
    for (const glm::vec2& uv : quad.uv) {
        const glm::vec2 at = UvIn(region, uv);
        if (at.x < -1e-4f || at.y < -1e-4f || at.x > 1.0f + 1e-4f || at.y > 1.0f + 1e-4f) return false;
    }
    return true;
}

// A quad's extent on screen (its corners' bounding box).
struct ScreenBox {
    glm::vec2 min, max;
};
inline ScreenBox BoxOf(const engine::OverlayQuad& q) {
    ScreenBox box{q.corners[0], q.corners[0]};
    for (const glm::vec2& c : q.corners) {
        box.min = glm::min(box.min, c);
        box.max = glm::max(box.max, c);
    }
    return box;
}

}  // namespace ui_tests
