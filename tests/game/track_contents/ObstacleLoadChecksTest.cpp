/*
 * Builds prefabs from small JSON templates and checks which ones the scene loader refuses with a
 * DataError and which it accepts. Each test writes its template under one path through the
 * DataRoot and builds it into the active scene. The parameterised test compares the file, object
 * path, field and message of the error; the two plain tests build complete counterparts, so a
 * refusal can be put down to the lacking part. The layer names are shared state outside the
 * fixture, so they are extended before each test and reset after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

// The object path runs from the root with slashes, as in Bus/Slope for the child Slope of Bus. The
// message is a fragment that has to occur somewhere in the error text, not the whole text.
struct BrokenTemplate {
    const char* what;
    const char* json;
    const char* objectPath;
    const char* field;
    const char* message;
};

// Templates of the obstacle kinds that lack a part their class needs are refused at load.
class ObstacleLoadChecksTest : public testing_support::WorldFixture,
                               public ::testing::WithParamInterface<BrokenTemplate> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::TagsAndLayers::Settings settings = engine::TagsAndLayers::Defaults();
        // The templates give their layer by name, so the name has to be in place before a prefab
        // is built.
        settings.layers[17] = "Ramp";
        engine::TagsAndLayers::Apply(settings);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::TagsAndLayers::ResetToDefaults();
    }
    testing_support::DataRoot data;
};

TEST_P(ObstacleLoadChecksTest, IsRefusedNamingTheFileTheObjectAndTheField) {
    data.Write("prefabs/Test.json", GetParam().json);
    try {
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
        // Reached when the build returns normally. An exception of another type is not caught here
        // and fails the test by itself.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Test.json");
        EXPECT_EQ(e.objectPath, GetParam().objectPath);
        EXPECT_EQ(e.field, GetParam().field);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleLoadChecksTest,
    ::testing::Values(BrokenTemplate{"ThrowWithoutABody",
                                     R"({"name": "Bin", "components": [{"type": "Throw"}, {"type": "BoxCollider"}]})",
                                     "Bin", "Throw", "a Throw needs a Rigidbody"},
                      BrokenTemplate{"RampChildWithoutARamp",
                                     R"({"name": "Bus", "components": [{"type": "Obstacle"}],
                                         "children": [{"name": "Body"}, {"name": "Slope", "layer": "Ramp"}]})",
                                     "Bus/Slope", "Obstacle", "needs a Ramp: the car drives up it"}),
    [](const auto& info) { return std::string(info.param.what); });

// A plain TEST_F on the parameterised fixture has no parameter, so GetParam() must not be called
// in it or in SetUp.
TEST_F(ObstacleLoadChecksTest, AnObstacleWithARampPieceOnTheRampLayerLoads) {
    data.Write("prefabs/Test.json", R"({"name": "Ramp", "components": [{"type": "Obstacle"}],
        "children": [{"name": "Slope", "layer": "Ramp",
                      "components": [{"type": "BoxCollider"}, {"type": "Ramp", "groundRamp": true}]}]})");
    EXPECT_NO_THROW(engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json"));
}

TEST_F(ObstacleLoadChecksTest, AThrowWithABodyLoads) {
    data.Write("prefabs/Test.json",
               R"({"name": "Bin", "components": [{"type": "Throw"}, {"type": "Rigidbody", "isKinematic": true}]})");
    EXPECT_NO_THROW(engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json"));
}

}  // namespace
