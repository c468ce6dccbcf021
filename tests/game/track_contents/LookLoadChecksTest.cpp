/*
 * Feeds incomplete prefabs to the scene loader and checks which file, object path, field and
 * message fragment the resulting DataError carries. SetUp writes the materials and floor settings
 * that the prefabs refer to, then Build writes one prefab and loads it into the active scene. A
 * table of broken cases drives the parameterised test, and a plain test covers a material list
 * that must load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

struct BrokenLook {
    // Used unchanged as the test's name suffix, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* what;
    const char* json;
    // Path of the object that carries the refused component, even when the fault lies in an object
    // it points to: the clouds case expects "Run", not "Run/Clouds".
    const char* objectPath;
    const char* field;
    // A fragment searched for in what(), whereas the object path and the field must match exactly.
    const char* message;
};

// Two track materials, one effect material and a floor asset whose default crossing side is
// unset, beside the prefab under test.
class LookLoadChecksTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<BrokenLook> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        data.Write("materials/track/Road.json", R"({"name": "Road", "shader": "Lit"})");
        data.Write("materials/track/Wall.json", R"({"name": "Wall", "shader": "Lit"})");
        data.Write("materials/effects/Spark.json", R"({"name": "Spark", "shader": "Unlit"})");
        // A run of members without braces of its own, so that each settings file below can splice
        // it into defaultFloor.
        const std::string row = R"("defaultMaterial": "materials/track/Road.json",
            "transitionWithTunnelMaterial": "materials/track/Road.json",
            "crossCenterMaterial": "materials/track/Wall.json")";
        // The closing "}}" ends defaultFloor and then the root. The tunnel floor is given here,
        // which leaves crossSideMaterial as the gap to be reported.
        data.Write("settings/NoCrossSide.json",
                   R"({"tunnelFloorMaterial": "materials/track/Road.json", "defaultFloor": {)" + row + "}}");
        // The reverse gap: defaultFloor is complete with its crossSideMaterial, but the root has
        // no tunnelFloorMaterial.
        data.Write("settings/NoTunnel.json",
                   R"({"defaultFloor": {)" + row + R"(, "crossSideMaterial": "materials/track/Wall.json"}})");
    }
    // Lets a DataError pass through to the caller, since both tests judge the load by whether and
    // how it throws.
    void Build(const std::string& json) {
        data.Write("prefabs/Test.json", json);
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }
    testing_support::DataRoot data;
};

TEST_P(LookLoadChecksTest, IsRefusedNamingTheFileTheObjectAndTheField) {
    try {
        Build(GetParam().json);
        // FAIL records the failure and returns, so a prefab that loads cannot pass just because
        // the catch block never ran.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Test.json");
        EXPECT_EQ(e.objectPath, GetParam().objectPath);
        EXPECT_EQ(e.field, GetParam().field);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Look, LookLoadChecksTest,
    ::testing::Values(
        BrokenLook{"MaterialSelectorWithoutMaterials",
                   R"({"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "box"},
                       {"type": "MaterialSelector", "meshRenderer": ".", "materials": []}]})",
                   "Wall", "MaterialSelector.materials", "needs at least one material"},
        BrokenLook{"FireWorkWithoutColours", R"({"name": "Rocket", "components": [{"type": "FireWork"}]})", "Rocket",
                   "FireWork.colors", "needs at least one colour"},
        BrokenLook{"BattleFigureWithoutClips",
                   R"({"name": "Figure", "components": [{"type": "BattleQuimbs", "animations": []}]})", "Figure",
                   "BattleQuimbs.animations", "needs at least one clip name"},
        BrokenLook{"WorldLookMissingATrackMaterial",
                   R"({"name": "Look", "components": [{"type": "SettingMaterial",
                       "materials": ["materials/track/Road.json", "materials/effects/Spark.json"]}]})",
                   "Look", "SettingMaterial.materials", "misses 'materials/track/Wall.json'"},
        BrokenLook{"FloorsWithoutTheDefaultCrossSide",
                   R"({"name": "Start", "components": [{"type": "SetStartingFloorMaterial",
                       "floorMaterialSelector": "settings/NoCrossSide.json"}]})",
                   "Start", "SetStartingFloorMaterial.floorMaterialSelector", "defaultFloor.crossSideMaterial"},
        BrokenLook{"FloorsWithoutTheTunnelFloor",
                   R"({"name": "Start", "components": [{"type": "SetStartingFloorMaterial",
                       "floorMaterialSelector": "settings/NoTunnel.json"}]})",
                   "Start", "SetStartingFloorMaterial.floorMaterialSelector", "tunnelFloorMaterial"},
        BrokenLook{"CloudsWithoutAParticleSystem",
                   R"({"name": "Run", "components": [{"type": "GameController", "moreEnemiesTimeMin": [10],
                       "moreEnemiesTimeMax": [20], "cloudParticles": "./Clouds"}],
                       "children": [{"name": "Clouds"}]})",
                   "Run", "GameController.cloudParticles", "'Clouds' carries no ParticleSystem"}),
    [](const auto& info) { return std::string(info.param.what); });

// A TEST_F runs once without a parameter, so GetParam must not be called here. Both track
// materials are listed out of order with the effect material between them, so neither the order
// nor an extra entry may cause a refusal.
TEST_F(LookLoadChecksTest, AWorldLookWithEveryTrackMaterialLoadsWhateverElseItBends) {
    EXPECT_NO_THROW(Build(R"({"name": "Look", "components": [{"type": "SettingMaterial", "materials":
        ["materials/track/Wall.json", "materials/effects/Spark.json", "materials/track/Road.json"]}]})"));
}

}  // namespace
