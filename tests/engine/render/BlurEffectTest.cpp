/*
 * Checks BlurEffect by what the renderer reports after a stepped frame: its views, blur passes and
 * draw calls. The fixture sets up a world camera with a box and a later GUI camera carrying the
 * effect, and the tests switch parts of that off. The remaining tests cover the lookups from an
 * object or a camera, and how a negative radius is met in code and in prefab data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/BlurEffect.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempDir.h"

namespace {

using engine::BlurEffect;

// A world camera seeing a box, and a GUI camera drawn after it that may blur it.
class BlurEffectTest : public render_tests::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        world3D = MakeCamera(glm::vec3(0.0f));
        MakeBox({0.0f, 0.0f, 10.0f});
        gui = MakeCamera(glm::vec3(0.0f), glm::vec3(0.0f), "Untagged");
        // The higher depth draws this camera second, which is why the tests find it at views()[1].
        gui->SetDepth(5.0f);
        gui->SetOrthographic(true);
        // With no layer in its mask the camera draws no objects, so the blur is all it can add to
        // the draw calls.
        gui->SetCullingMask(0);
        // Clearing would wipe out the world's picture, which is what gets blurred.
        gui->SetClearFlags(engine::Camera::ClearFlags::Nothing);
        blur = gui->gameObject()->AddComponent<BlurEffect>();
    }

    engine::Camera* world3D = nullptr;
    engine::Camera* gui = nullptr;
    BlurEffect* blur = nullptr;
};

TEST_F(BlurEffectTest, AnEnabledBlurTakesOnePassBeforeItsCameraAndOneDrawCall) {
    StepFrames(1);
    // Kept as the count with blur on; the same scene without it must come to exactly one less.
    const int blurred = render->drawCalls();
    // Guards the indexing of views() that follows.
    ASSERT_EQ(render->views().size(), 2u);
    EXPECT_FALSE(render->views()[0].blurs);  // the world is drawn first, then blurred
    EXPECT_TRUE(render->views()[1].blurs);
    EXPECT_FLOAT_EQ(render->views()[1].blurRadius, blur->radius());
    EXPECT_EQ(render->blurPasses(), 1);

    blur->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(render->blurPasses(), 0);
    EXPECT_FALSE(render->views()[1].blurs);
    EXPECT_EQ(render->drawCalls(), blurred - 1);
}

TEST_F(BlurEffectTest, NoPassWhereTheEffectOrItsCameraIsOff) {
    // `views` is how many cameras still draw: 2 when only the blur is off, 1 when the GUI camera
    // goes too. Switching the object off stops both components at once.
    struct Case {
        const char* name;
        void (*turnOff)(BlurEffect&, engine::Camera&);
        int views;
    };
    const Case cases[] = {
        {"blur disabled", [](BlurEffect& b, engine::Camera&) { b.SetEnabled(false); }, 2},
        {"camera disabled", [](BlurEffect&, engine::Camera& c) { c.SetEnabled(false); }, 1},
        {"object inactive", [](BlurEffect& b, engine::Camera&) { b.gameObject()->SetActive(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.turnOff(*blur, *gui);
        StepFrames(1);
        EXPECT_EQ(render->blurPasses(), 0);
        EXPECT_EQ(render->views().size(), static_cast<std::size_t>(c.views));
        // Turns all three switches back on, whichever the case used. The frame after it proves the
        // blur is back, so the next case's zero comes from its own switch.
        blur->gameObject()->SetActive(true);
        gui->SetEnabled(true);
        blur->SetEnabled(true);
        StepFrames(1);
        EXPECT_EQ(render->blurPasses(), 1);
    }
}

TEST_F(BlurEffectTest, ARadiusBelowZeroFromCodeIsRefusedAndTheFoundBlurMayLieBelowTheObject) {
    blur->SetRadius(12.0f);
    // The refused value is dropped without an exception and the earlier 12 stays.
    blur->SetRadius(-1.0f);
    EXPECT_FLOAT_EQ(blur->radius(), 12.0f);

    engine::GameObject* screenGui = Make("GUI");
    // Puts the camera one level below the object searched, so Under has to look into children.
    gui->transform()->SetParent(screenGui->transform());
    blur->SetEnabled(false);
    EXPECT_EQ(BlurEffect::Under(screenGui), blur);  // found though disabled
    EXPECT_EQ(BlurEffect::Under(nullptr), nullptr);
    EXPECT_EQ(BlurEffect::Of(*gui), nullptr);  // but it blurs nothing while disabled
}

TEST_F(BlurEffectTest, ANegativeRadiusInDataIsADataErrorNamingTheField) {
    testing_support::TempDir temp;
    // The resource root is shared static state, so it is remembered here and restored at the end.
    const std::filesystem::path previous = engine::Resources::root();
    engine::Resources::SetRoot(temp.path());
    std::filesystem::create_directories(temp.path() / "prefabs");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(temp.path() / "prefabs/Blur.json")
        << R"({"name": "GUICamera", "components": [{"type": "Camera"}, {"type": "BlurEffect", "radius": -2}]})";
    try {
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Blur.json");
        ADD_FAILURE() << "a negative radius was accepted";
    } catch (const engine::DataError& e) {
        // The message must name the field as well as the prefab file, so that whoever edits the
        // data can find the value.
        EXPECT_NE(std::string(e.what()).find("radius"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("prefabs/Blur.json"), std::string::npos) << e.what();
    }
    engine::Resources::SetRoot(previous);
}

}  // namespace
