/*
 * Checks the colours of the skybox and of lit and unlit surfaces by reading the centre pixel of
 * real frames. The sky test turns the camera to face one side after another, while the surface
 * test leaves the camera alone and changes the material of a box that fills the centre. Expected
 * colours are written as fractions and converted to bytes, then compared with a small tolerance
 * per channel.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/GlPixelScene.h"

namespace {

class GlSurfacePixelTest : public render_tests::GlPixelScene {
protected:
    // For a 200 by 200 image this is pixel (100, 100), at byte (100 * 200 + 100) * 4 = 80400.
    glm::ivec3 Centre(const engine::Image& image) const {
        const std::size_t at = (static_cast<std::size_t>(image.height / 2) * static_cast<std::size_t>(image.width) +
                                static_cast<std::size_t>(image.width / 2)) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }
    // Drops alpha and rounds to the nearest byte, so 0.2 becomes 51.
    static glm::ivec3 Bytes(const glm::vec4& c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }
};

void ExpectNear(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance = 6) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST_F(GlSurfacePixelTest, TheSkyShowsTheFaceEachWayLooksThroughAndBlendsToTheSecondSky) {
    struct Face {
        const char* property;
        glm::vec3 euler;
        glm::vec4 color;
    };
    // A pitch of -90 looks up and a yaw of 90 looks right. Any two of these colours differ by a
    // full 255 in some channel, so a swapped face cannot pass within the tolerance.
    const Face faces[] = {
        {"_FrontTex", {0, 0, 0}, {1, 0, 0, 1}},      {"_BackTex", {0, 180, 0}, {0, 1, 0, 1}},
        {"_LeftTex", {0, -90, 0}, {0, 0, 1, 1}},     {"_RightTex", {0, 90, 0}, {1, 1, 0, 1}},
        {"_UpTex", {-90, 0, 0}, {0, 1, 1, 1}},       {"_DownTex", {90, 0, 0}, {1, 0, 1, 1}},
    };
    auto sky = std::make_shared<engine::Material>("Sky");
    for (const Face& f : faces) sky->SetTexture(f.property, Solid(f.color));
    // Both ends of the second sky have the same colour, so the result does not depend on where in
    // the gradient the centre falls.
    sky->SetColor("_BottomColor2", {0.2f, 0.4f, 0.6f, 1.0f});
    sky->SetColor("_TopColor2", {0.2f, 0.4f, 0.6f, 1.0f});
    engine::RenderSettings::SetSkybox(sky);
    camera->SetClearFlags(engine::Camera::ClearFlags::Skybox);
    for (const Face& f : faces) {
        SCOPED_TRACE(f.property);
        camera->transform()->SetEulerAngles(f.euler);
        StepFrames(1);
        ExpectNear(Centre(render->Capture()), Bytes(f.color));
    }
    // Full blend leaves the second sky alone. The camera goes back to the front, where the first
    // sky is pure red, so any remainder of it would show.
    sky->SetFloat("_Blend", 1.0f);
    camera->transform()->SetEulerAngles({0, 0, 0});
    StepFrames(1);
    ExpectNear(Centre(render->Capture()), Bytes({0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(GlSurfacePixelTest, EmissionAddsToTheLitColourAndBrightnessScalesIt) {
    struct Case {
        const char* name;
        const char* shader;
        glm::vec4 color;
        glm::vec4 emission;
        float brightness;
        glm::vec4 expected;
    };
    // The scene has no light, so a white lit box shows just the default ambient of 0.2. Emission
    // is added on top: 0.2 + 0.5 = 0.7 in green. The black box shows the glow alone, because its
    // own colour cancels the ambient.
    const Case cases[] = {
        {"unlit white", "Unlit", {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f, {1, 1, 1, 1}},
        {"half brightness", "Unlit", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {"dark but glowing", "Lit", {0, 0, 0, 1}, {1, 0, 0, 0}, 1.0f, {1, 0, 0, 1}},
        {"lit by ambient alone", "Lit", {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f, {0.2f, 0.2f, 0.2f, 1}},
        {"ambient plus glow", "Lit", {1, 1, 1, 1}, {0, 0.5f, 0, 0}, 1.0f, {0.2f, 0.7f, 0.2f, 1}},
    };
    engine::GameObject* go = Make("Box");
    go->transform()->SetPosition({0.0f, 0.0f, 4.0f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::Primitives::Find("box"));
    // One box serves all cases, so every property a case relies on is set again and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Material* m = r->material();
        m->SetShader(c.shader);
        m->SetColor(c.color);
        m->SetColor("_EmissionColor", c.emission);
        m->SetFloat("_Brightness", c.brightness);
        StepFrames(1);
        ExpectNear(Centre(render->Capture()), Bytes(c.expected));
    }
}

}  // namespace
