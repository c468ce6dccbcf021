/*
 * Checks how material properties are stored, how they rank against global shader values, and when
 * a renderer shares a material or gets its own. The first tests work on materials alone; the later
 * ones use two boxes to show that a change through the shared material reaches both, while asking
 * for material() splits a renderer off with a copy. Global shader values outlive a single test, so
 * the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

TEST(MaterialTest, PropertiesAreSetAndReadByName) {
    engine::Material m("Road");
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1.0f});
    m.SetFloat("_Dist", 100.0f);
    m.SetVector("_QOffset", {5.0f, -2.0f, 0.0f, 0.0f});
    m.SetFloat("_Dist", 80.0f);  // set again: replaced

    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(m.color(), m.GetColor("_Color"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Dist"), 80.0f);
    EXPECT_EQ(m.GetVector("_QOffset"), glm::vec4(5.0f, -2.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.GetVector("_Color"), m.GetColor("_Color"));  // colours are vectors
    for (const char* name : {"_Color", "_Dist", "_QOffset"}) EXPECT_TRUE(m.HasProperty(name)) << name;
    EXPECT_FALSE(m.HasProperty("_Brightness"));
    // A float that was never set reads as 0 and a colour as all zeros, so HasProperty is the way
    // to tell an unset value from a stored zero.
    EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 0.0f);
    EXPECT_EQ(m.GetColor("_Missing"), glm::vec4(0.0f));
}

TEST(MaterialTest, AMaterialValueWinsOverTheGlobalOne) {
    // Globals belong to the process and not to a material; values left by another test would
    // change the results, and the reset at the end keeps these from leaking out.
    engine::Shader::ResetGlobals();
    engine::Shader::SetGlobalFloat("_Dist", 120.0f);
    engine::Shader::SetGlobalVector("_QOffset", {1, 2, 3, 0});
    engine::Material own;
    own.SetFloat("_Dist", 40.0f);
    // The lookup goes material, then global, then the fallback argument. _Dist is in both and
    // gives 40, _QOffset is only global, a null material goes straight to the global 120, and
    // _Brightness is in neither, so the fallback 1 comes back.
    EXPECT_FLOAT_EQ(engine::Shader::ResolveFloat(&own, "_Dist", 0.0f), 40.0f);
    EXPECT_EQ(engine::Shader::ResolveVector(&own, "_QOffset", glm::vec4(0.0f)), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(engine::Shader::ResolveFloat(nullptr, "_Dist", 0.0f), 120.0f);
    EXPECT_FLOAT_EQ(engine::Shader::ResolveFloat(&own, "_Brightness", 1.0f), 1.0f);
    engine::Shader::ResetGlobals();
    EXPECT_FALSE(engine::Shader::HasGlobal("_Dist"));
}

class SharedMaterialTest : public render_tests::RenderTestScene {};

TEST_F(SharedMaterialTest, TheSharedMaterialReachesEveryRendererThatNamesIt) {
    auto shared = std::make_shared<engine::Material>("Paint");
    engine::MeshRenderer* a = MakeBox({0, 0, 5});
    engine::MeshRenderer* b = MakeBox({1, 0, 5});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Changes the one object both renderers point to; no copy is made on this path.
    a->sharedMaterial()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(SharedMaterialTest, MaterialMakesARendererItsOwnCopyOnce) {
    auto shared = std::make_shared<engine::Material>("Paint");
    shared->SetColor({0, 1, 0, 1});
    engine::MeshRenderer* a = MakeBox({0, 0, 5});
    engine::MeshRenderer* b = MakeBox({1, 0, 5});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes the copy and switches this renderer to it, which is why the shared
    // material and the other box stay green when the copy turns blue.
    engine::Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->color(), glm::vec4(0, 1, 0, 1));  // starts as a copy
    EXPECT_EQ(own->name, "Paint (Instance)");
    own->SetColor({0, 0, 1, 1});
    EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    EXPECT_EQ(a->material(), own);        // later calls keep the copy
    EXPECT_EQ(a->sharedMaterial(), own);  // which is now what the renderer draws with

    a->SetSharedMaterial(shared);  // assigning a shared one again gives it up
    // Having given up its copy, the renderer makes another one here and does not hand out the
    // shared material for editing.
    EXPECT_NE(a->material(), shared.get());
}

TEST_F(SharedMaterialTest, MaterialWithoutASharedOneStartsEmpty) {
    engine::MeshRenderer* a = MakeBox({0, 0, 5});
    // Even with nothing to copy, material() returns a usable object. The check is fatal because
    // the next line dereferences it.
    ASSERT_NE(a->material(), nullptr);
    EXPECT_FALSE(a->material()->HasProperty("_Color"));
}

}  // namespace
