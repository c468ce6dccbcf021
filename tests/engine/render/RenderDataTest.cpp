/*
 * Writes small prefab and material files, loads them through SceneLoader, and checks the
 * renderers, materials and render settings that come out. The fixture points the global data root
 * at its own temporary directory and puts the old root back afterwards. Renderers that name the
 * same material file must hold the same Material object, so several tests compare pointers or
 * change a colour through one renderer and read it through another. The last test feeds in bad
 * values and checks the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Scene data written to a fresh directory that serves as the data root.
class RenderDataTest : public render_tests::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        // The data root is shared by the whole process, so it is remembered here for TearDown to
        // restore. Without that, later tests would look for their data in this directory.
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(root_);
        // The colour has three numbers on purpose, so that loading has to fill in the alpha.
        Write("materials/Paint.json", R"({"name": "Paint", "_Color": [1, 0, 0], "_Dist": 90})");
    }
    void TearDown() override {
        // The base class cleans up first, while the data root still points at this test's files.
        RenderTestScene::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it. A file that already exists is replaced.
        std::ofstream(root_ / path) << text;
    }

    // Each call overwrites the same prefab file. The test that loops over bad cases calls it
    // repeatedly and relies on the new text being read after a failed load.
    engine::GameObject* Build(const std::string& prefab) {
        Write("prefabs/Test.json", prefab);
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }

    // The child must exist, since the result of Find is used straight away. An object without a
    // MeshRenderer gives null.
    static engine::MeshRenderer* RendererOf(engine::GameObject* root, const std::string& child) {
        return root->transform()->Find(child)->gameObject()->GetComponent<engine::MeshRenderer>();
    }

    testing_support::TempDir temp_;
    // Initialised from temp_, so it has to stay declared after it: members are built in the order
    // of their declaration.
    const fs::path root_ = temp_.path();
    fs::path previousRoot_;
};

TEST_F(RenderDataTest, RenderersNameMeshesAndShareMaterialFiles) {
    engine::GameObject* car = Build(R"({"name": "Car", "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/Paint.json"}]},
        {"name": "Roof", "components": [{"type": "MeshRenderer", "mesh": "wedge", "material": "materials/Paint.json"}]},
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "sphere",
                                         "material": {"shader": "Unlit", "_Color": [1, 1, 0.5, 0.5]}}]}]})");
    engine::MeshRenderer* body = RendererOf(car, "Body");
    engine::MeshRenderer* roof = RendererOf(car, "Roof");
    engine::MeshRenderer* lamp = RendererOf(car, "Lamp");
    EXPECT_EQ(roof->mesh(), engine::Primitives::Find("wedge"));
    ASSERT_NE(body->sharedMaterial(), nullptr);
    // Compares pointers, not contents: both parts must hold one Material object and not two equal
    // ones.
    EXPECT_EQ(body->sharedMaterial(), roof->sharedMaterial());
    EXPECT_EQ(body->sharedMaterial()->name, "Paint");
    EXPECT_EQ(body->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));  // a missing alpha is 1
    EXPECT_FLOAT_EQ(body->sharedMaterial()->GetFloat("_Dist"), 90.0f);
    EXPECT_EQ(lamp->sharedMaterial()->shader(), "Unlit");
    EXPECT_EQ(lamp->sharedMaterial()->color(), glm::vec4(1, 1, 0.5f, 0.5f));
}

TEST_F(RenderDataTest, AColourOnASharedMaterialReachesEveryRendererNamingItInAnyFileAndCopy) {
    Write("prefabs/Coin.json", R"({"name": "Coin", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": "materials/Paint.json"}]})");
    Write("prefabs/Bag.json", R"({"name": "Bag", "children": [
        {"name": "Top", "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "materials/Paint.json"}]}]})");
    engine::Scene& scene = *world().scenes().activeScene();
    auto* coin = engine::SceneLoader::BuildPrefab(scene, "prefabs/Coin.json")->GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* bag = RendererOf(engine::SceneLoader::BuildPrefab(scene, "prefabs/Bag.json"), "Top");
    auto* copy = engine::Instantiate(coin->gameObject())->GetComponent<engine::MeshRenderer>();

    // The colour is set through sharedMaterial, so it changes the object that the other renderers
    // hold. Calling material() here would give this renderer its own and leave the others red.
    bag->sharedMaterial()->SetColor({0.2f, 0.9f, 0.3f, 1.0f});

    // Neither of these was touched: one comes from a different prefab file and the other is a copy
    // made by Instantiate before the change.
    for (const engine::MeshRenderer* renderer : {coin, copy})
        EXPECT_EQ(renderer->sharedMaterial()->color(), glm::vec4(0.2f, 0.9f, 0.3f, 1.0f));
}

TEST_F(RenderDataTest, ACopyKeepsTheOriginalsSharedMaterial) {
    engine::GameObject* cone = Build(R"({"name": "Cone", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": {"_Color": [1, 0.5, 0, 1]}}]})");
    engine::GameObject* copy = engine::Instantiate(cone);
    auto* original = cone->GetComponent<engine::MeshRenderer>();
    auto* copied = copy->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(copied->mesh(), original->mesh());
    EXPECT_EQ(copied->sharedMaterial(), original->sharedMaterial());
    // Here material() gives the copy a material of its own before the colour changes, so the
    // original keeps its orange although both shared one object until now.
    copied->material()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(original->sharedMaterial()->color(), glm::vec4(1, 0.5f, 0, 1));
}

TEST_F(RenderDataTest, SceneRenderSettingsFillRenderSettingsWhenTheyWake) {
    Build(R"({"name": "Look", "components": [{"type": "SceneRenderSettings", "fog": true,
        "fogColor": [0.6, 0.7, 0.8, 1], "fogStartDistance": 20, "fogEndDistance": 120,
        "ambientLight": [0.4, 0.4, 0.5, 1], "skybox": {"_TopColor": [0.2, 0.4, 0.8, 1]}}]})");
    // The settings are read right after Build, with no frame stepped, so the component must have
    // written them by the time the prefab is built.
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogColor(), glm::vec4(0.6f, 0.7f, 0.8f, 1));
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance(), 20.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), 120.0f);
    EXPECT_EQ(engine::RenderSettings::ambientLight(), glm::vec4(0.4f, 0.4f, 0.5f, 1));
    ASSERT_NE(engine::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(engine::RenderSettings::skybox()->GetColor("_TopColor"), glm::vec4(0.2f, 0.4f, 0.8f, 1));
}

TEST_F(RenderDataTest, BadMeshesAndMaterialsAreDataErrorsNamingTheProblem) {
    // Valid JSON with a value of the wrong kind, so the failure comes from reading the property
    // and not from parsing. Missing.json, named in another case, is never written.
    Write("materials/Broken.json", R"({"_Color": "red"})");
    // The text placed inside the MeshRenderer component, and a part of the message it must
    // produce.
    struct Case {
        const char* renderer;
        const char* message;
    };
    const Case cases[] = {
        {R"("mesh": "teapot")", "unknown mesh 'teapot'"},
        {R"("mesh": 3)", "expected a mesh name"},
        {R"("material": "materials/Missing.json")", "no material file 'materials/Missing.json'"},
        {R"("material": "materials/Broken.json")", "property '_Color'"},
        {R"("material": {"colour": [1, 1, 1]})", "unknown material key 'colour'"},
        {R"("material": {"shader": "Toon"})", "expected \"Lit\" or \"Unlit\""},
        {R"("material": {"_Color": [1, 1]})", "3 or 4 numbers"},
        {R"("material": 7)", "expected a material file path or a material object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        try {
            Build(std::string(R"({"name": "Bad", "components": [{"type": "MeshRenderer", )") + c.renderer + "}]}");
            // Reached when the load succeeds. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // Looks for a part of the message, which leaves the text around it, such as a file
            // name, free to change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
