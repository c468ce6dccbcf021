/*
 * Draws a textured box, one particle and one lens flare in a real window and checks that each
 * shows its own colour at the pixel its world position projects to. One frame is stepped and
 * captured, and the pixels are then looked up through the fixture's camera. The same frame also
 * confirms that the three objects take three draw calls.
 */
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
#include "tests/engine/render/GlPixelScene.h"

namespace {

using GlEffectsPixelTest = render_tests::GlPixelScene;

TEST_F(GlEffectsPixelTest, AParticleAFlareAndATexturedBoxLandOnTheirPixels) {
    // All three share depth 6 and stand well apart, so none covers another and the point between
    // box and particle stays empty.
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
    // No emission rate and no speed: the one particle emitted below stays on the spot being
    // sampled.
    ps->emission.rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    ps->shape.shapeType = engine::ParticleShape::Type::Point;
    ps->Emit(1);

    engine::GameObject* lamp = Make("Lamp");
    lamp->transform()->SetPosition(flareAt);
    auto* flare = lamp->AddComponent<engine::LensFlare>();
    // Zero means no fade, so the flare is at full strength in the single frame drawn.
    flare->fadeSpeed = 0.0f;
    flare->color = {0.0f, 0.0f, 1.0f, 1.0f};

    StepFrames(1);
    const engine::Image image = render->Capture();
    // Fatal on purpose: PixelAt indexes the bytes without a bounds check.
    ASSERT_FALSE(image.empty());
    const glm::ivec3 green = PixelAt(image, boxAt), red = PixelAt(image, sparkAt), blue = PixelAt(image, flareAt);
    // The limits are loose because the point is which channel dominates, not the exact shade.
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
