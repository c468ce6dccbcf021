/*
 * Checks that unloading assets drops only those held by the cache alone. The test loads files,
 * rewrites them on disk and unloads, so that an old value means the cached object was kept and a
 * new one means the file was read again. The caches and the data root are shared by the whole
 * process, so the fixture empties them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "tests/support/TempDir.h"

namespace {

// Two material files and an animator in a data root of their own.
class UnloadUnusedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.path() / "materials");
        std::filesystem::create_directories(root.path() / "animators");
        WriteMaterial("Held", 1.0f);
        WriteMaterial("Dropped", 2.0f);
        std::ofstream(root.path() / "animators" / "Idle.json")
            << R"({"layers": [{"name": "Base", "defaultState": "idle", "states": [{"name": "idle"}]}]})";
        engine::Resources::SetRoot(root.path());
        engine::Resources::UnloadUnusedAssets();  // nothing of earlier tests' roots stays cached
    }
    void TearDown() override {
        // The library's cache would otherwise carry this test's materials into the next one, where
        // the same paths stand for other files.
        engine::MaterialLibrary::Clear();
        engine::Resources::SetRoot({});
    }

    void WriteMaterial(const std::string& name, float brightness) {
        // The raw strings supply the quotes and braces around the values, so Held with 1.0 becomes
        // {"name": "Held", "_Brightness": 1}. An existing file is overwritten, which the test
        // relies on to change the brightness.
        std::ofstream(root.path() / "materials" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "_Brightness": )" << brightness << "}";
    }
    // Returns a shared pointer, so the caller decides by keeping or ignoring it whether the
    // material counts as held.
    static std::shared_ptr<engine::Material> Load(const std::string& name) {
        engine::LoadContext ctx;
        return engine::MaterialLibrary::Load("materials/" + name + ".json", ctx);
    }

    testing_support::TempDir root;
};

TEST_F(UnloadUnusedAssetsTest, WhatNothingHoldsIsReadAfreshAndWhatIsHeldStaysShared) {
    const std::shared_ptr<engine::Material> held = Load("Held");
    // The result is thrown away, which leaves the cache as the only owner; the animator below is
    // treated the same way.
    Load("Dropped");
    engine::LoadContext ctx;
    engine::AnimatorController::Load("animators/Idle.json", ctx);
    // Both files are changed after loading and before unloading, so the brightness read later
    // tells where it came from: 1 or 2 from the cache, 10 or 20 from disk.
    WriteMaterial("Held", 10.0f);
    WriteMaterial("Dropped", 20.0f);

    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 2u) << "the unheld material and the unheld animator";
    EXPECT_EQ(Load("Held"), held) << "a held material was dropped from the cache";
    // The file says 10 by now, but the held object still answers with the 1 it was loaded with.
    EXPECT_FLOAT_EQ(Load("Held")->GetFloat("_Brightness"), 1.0f);
    EXPECT_FLOAT_EQ(Load("Dropped")->GetFloat("_Brightness"), 20.0f) << "the dropped one is read afresh";
    // The animator was not loaded again and held is still alive, which leaves just the new copy of
    // Dropped to be counted.
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1u) << "only the fresh copy, which nothing holds";
}

}  // namespace
