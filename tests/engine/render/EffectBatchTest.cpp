/*
 * Checks what particle systems and lens flares cost in draw calls, and when a flare counts as
 * hidden. The tests build effects in front of a camera at z = -10, advance by frames or by
 * seconds, and read the draw-call total along with the flare's own state. Particles are emitted by
 * hand and stay put, so the counts do not depend on timing. Flares do depend on it: occlusion
 * switches at once, while visibility follows at the fade speed.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using engine::EffectBlend;
using engine::ParticleSystem;

class EffectBatchTest : public render_tests::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        camera = MakeCamera({0.0f, 0.0f, -10.0f});
    }

    // With no emission rate and no speed, the system holds exactly `count` particles at one point,
    // and the ten-second lifetime outlasts the frames these tests step. A null material is allowed
    // and draws the built-in disc.
    ParticleSystem* MakeSparks(const glm::vec3& at, std::shared_ptr<engine::Material> material, EffectBlend blend, int count) {
        engine::GameObject* go = Make("Sparks");
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        ps->startLifetime = 10.0f;
        ps->shape.shapeType = engine::ParticleShape::Type::Point;
        ps->material = std::move(material);
        ps->blendMode = blend;
        ps->Emit(count);
        return ps;
    }

    engine::Camera* camera = nullptr;
};

// Makes a new material and a new texture on every call, so two systems share a material only when
// they are given the same pointer.
std::shared_ptr<engine::Material> TexturedMaterial(const std::string& name) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetTexture("_MainTex", std::make_shared<engine::Texture>(name, engine::TextureRecipe{}));
    return m;
}

TEST_F(EffectBatchTest, SystemsSharingAMaterialAndBlendDrawOnceEachOtherMixOnItsOwn) {
    const auto fire = TexturedMaterial("Fire");
    const auto smoke = TexturedMaterial("Smoke");
    MakeSparks({0, 0, 0}, fire, EffectBlend::Additive, 30);
    MakeSparks({1, 0, 0}, fire, EffectBlend::Additive, 20);
    MakeSparks({-1, 0, 0}, smoke, EffectBlend::Alpha, 10);
    MakeSparks({0, 1, 0}, fire, EffectBlend::Alpha, 5);
    StepFrames(1);
    // The two additive fire systems merge into one call of 50 particles. Alpha smoke is the second
    // call, and fire drawn with alpha is the third, because a different blend splits even a shared
    // material.
    EXPECT_EQ(render->drawCalls(), 3);

    MakeSparks({0, 2, 0}, nullptr, EffectBlend::Additive, 5);  // the built-in disc is one more picture
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 4);
}

TEST_F(EffectBatchTest, EmptyOrUnseenEffectsCostNoDraw) {
    ParticleSystem* ps = MakeSparks({0, 0, 0}, nullptr, EffectBlend::Additive, 0);
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 0);
    ps->Emit(3);
    ps->gameObject()->layer = 5;
    // Clears bit 5 alone, so the camera skips layer 5 and still sees the others. The mask of -1
    // below has every bit set; the single draw it brings shows that the particles were there all
    // along and the mask had hidden them.
    camera->SetCullingMask(~(1 << 5));
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 0);
    camera->SetCullingMask(-1);
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 1);
}

TEST_F(EffectBatchTest, ABoxInTheWayHidesAFlareWhichFadesAtItsSpeed) {
    engine::GameObject* lamp = Make("Lamp");
    lamp->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    auto* flare = lamp->AddComponent<engine::LensFlare>();
    // Visibility moves by fadeSpeed per second: 0.25 s at 2 gives 0.5, and the next 0.5 s would
    // add 1.0 but stops at 1. The tolerance on the halfway value allows for time advancing in
    // whole frames.
    flare->fadeSpeed = 2.0f;
    StepSeconds(0.25);
    EXPECT_FALSE(flare->occluded());
    EXPECT_NEAR(flare->visibility(), 0.5f, 0.05f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(flare->visibility(), 1.0f);
    EXPECT_EQ(render->drawCalls(), 1);

    // The origin lies between the camera at z = -10 and the lamp at z = 10. Occlusion turns true
    // while the flare is still half visible, and once visibility reaches 0 the flare costs no
    // call.
    engine::MeshRenderer* wall = MakeBox({0.0f, 0.0f, 0.0f}, "Wall");
    StepSeconds(0.25);
    EXPECT_TRUE(flare->occluded());
    EXPECT_NEAR(flare->visibility(), 0.5f, 0.05f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(flare->visibility(), 0.0f);
    EXPECT_EQ(render->drawCalls(), 1);  // the wall alone

    // Only the occlusion flag is checked after this single frame, as visibility would need half a
    // second to climb back.
    wall->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    StepFrames(1);
    EXPECT_FALSE(flare->occluded());
}

TEST_F(EffectBatchTest, AFlareBehindTheCameraIsHiddenAndItsOwnHousingDoesNotHideIt) {
    // The box sits exactly where the flare is and shares its object, so it would block the line
    // from the camera if the flare's own object were not left out.
    engine::MeshRenderer* housing = MakeBox({0.0f, 0.0f, 10.0f}, "Lamp");
    auto* flare = housing->gameObject()->AddComponent<engine::LensFlare>();
    flare->fadeSpeed = 0.0f;  // at once
    StepFrames(1);
    EXPECT_FALSE(flare->occluded());
    EXPECT_FLOAT_EQ(flare->visibility(), 1.0f);
    // The camera looks along +z from z = -10, so z = -20 is behind it.
    housing->transform()->SetPosition({0.0f, 0.0f, -20.0f});
    StepFrames(1);
    EXPECT_TRUE(flare->occluded());
}

}  // namespace
