#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/WorldFixture.h"

namespace {

// Real pixels: a window under the X display (xvfb-run in CI); skipped where there is none.
class GlEffectsPixelTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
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
        WorldFixture::TearDown();
        window.reset();
    }

    // The colour where `world` lands on screen.
    glm::ivec3 PixelAt(const engine::Image& image, const glm::vec3& world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }

    static std::shared_ptr<engine::Texture> Solid(const glm::vec4& color) {
        engine::TextureRecipe r;
        r.kind = engine::TextureRecipe::Kind::Gradient;
        r.width = r.height = 8;
        r.colors = {color};
        return std::make_shared<engine::Texture>("solid", r);
    }

    std::unique_ptr<engine::Window> window;
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(GlEffectsPixelTest, AParticleAFlareAndATexturedBoxLandOnTheirPixels) {
    const glm::vec3 boxAt(-1.2f, -1.0f, 6.0f), sparkAt(1.2f, -1.0f, 6.0f), flareAt(0.0f, 1.2f, 6.0f);

    engine::GameObject* box = Make("Box");
    box->transform()->SetPosition(boxAt);
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Primitives::Find("box"));
    renderer->material()->SetShader("Unlit");
    renderer->material()->SetTexture("_MainTex", Solid({0.0f, 1.0f, 0.0f, 1.0f}));  // white tint: green from the texture alone

    engine::GameObject* spark = Make("Spark");
    spark->transform()->SetPosition(sparkAt);
    auto* ps = spark->AddComponent<engine::ParticleSystem>();
    ps->emission.rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    ps->shape.shapeType = engine::ParticleShape::Type::Point;
    ps->Emit(1);

    engine::GameObject* lamp = Make("Lamp");
    lamp->transform()->SetPosition(flareAt);
    auto* flare = lamp->AddComponent<engine::LensFlare>();
    flare->fadeSpeed = 0.0f;
    flare->color = {0.0f, 0.0f, 1.0f, 1.0f};

    StepFrames(1);
    const engine::Image image = render->Capture();
    ASSERT_FALSE(image.empty());
    const glm::ivec3 green = PixelAt(image, boxAt), red = PixelAt(image, sparkAt), blue = PixelAt(image, flareAt);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g + red.b, 60);
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r + blue.g, 60);
    EXPECT_EQ(PixelAt(image, {0.0f, -1.0f, 6.0f}), glm::ivec3(0));  // between them: the clear colour
    EXPECT_EQ(render->drawCalls(), 3);  // the box, the particle, the flare
}

}  // namespace
