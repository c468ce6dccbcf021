/*
 * Checks that a police car prefab with a missing or unusable part is refused while loading, with
 * an error that says where. One complete car is kept as JSON text; each case replaces one piece of
 * it, writes the result to a temporary data root and builds it through the scene loader. The
 * resulting DataError must name the file, the object, the field and the reason. A separate test
 * loads the unbroken car, which shows that the refusals come from the edits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

struct BrokenCar {
    // Also becomes the test name's suffix, so it has to be unique and may hold only characters
    // that GoogleTest accepts in names.
    const char* what;
    const char* from;  // the text of a complete car to replace
    const char* to;
    const char* objectPath;
    const char* field;
    // A part of the error text is enough: it is searched for within what(), not compared whole.
    const char* message;
};

// A random police car of primitives, complete: each case breaks one part of it.
constexpr const char* kCar = R"({"name": "Police",
  "components": [
    {"type": "ControllerEnemyRandom", "giveCoin": ["./Coin"]},
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "Enemy", "decreaseLife": 1},
    {"type": "EnemyParticlesController", "crash": "./Crash", "fallRamp": "./FallRamp"}],
  "children": [
    {"name": "Model", "tag": "PlayerModel", "children": [{"name": "Shadow", "tag": "Shadow"}]},
    {"name": "Coin"},
    {"name": "Crash", "components": [{"type": "ParticleSystem", "duration": 0.8}]},
    {"name": "FallRamp", "components": [{"type": "ParticleSystem", "duration": 0.9}]}]})";

class PoliceLoadChecksTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<BrokenCar> {
protected:
    // The car's model and shadow carry two tags that are added here to the defaults. They must be
    // applied before any Build, as the prefab refers to them by name.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::TagsAndLayers::Settings settings = engine::TagsAndLayers::Defaults();
        settings.tags.push_back("PlayerModel");
        settings.tags.push_back("Shadow");
        engine::TagsAndLayers::Apply(settings);
    }
    // The tag settings are shared beyond this fixture's world, so they go back to the defaults,
    // after the world has been torn down, to keep the next test unaffected.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::TagsAndLayers::ResetToDefaults();
    }
    // The path is relative to the data root, and the same relative path is what the error reports
    // as its file.
    void Build(const std::string& json) {
        data.Write("prefabs/Police.json", json);
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Police.json");
    }
    testing_support::DataRoot data;
};

TEST_F(PoliceLoadChecksTest, TheCompleteCarLoads) { EXPECT_NO_THROW(Build(kCar)); }

TEST_P(PoliceLoadChecksTest, ABrokenCarIsRefusedNamingTheFileTheObjectAndTheField) {
    std::string json = kCar;
    // Only the first match is replaced. The assertion keeps a case whose text no longer occurs in
    // kCar from quietly testing the complete car.
    const std::size_t at = json.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    json.replace(at, std::string(GetParam().from).size(), GetParam().to);
    try {
        Build(json);
        // Reached only if the broken car was built. FAIL records the failure and returns, without
        // entering the catch; an exception of another type passes the catch and fails the test
        // too.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Police.json");
        EXPECT_EQ(e.objectPath, GetParam().objectPath);
        EXPECT_EQ(e.field, GetParam().field);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Each edit has to leave valid JSON, or the parser would complain before the check in question.
// Removing a component therefore takes its trailing comma along, while "NoEffects", the last in
// its array, takes the comma before it, including the line break exactly as in kCar. "NullCoin"
// keeps the good coin at index 0, so the error must point at giveCoin[1].
INSTANTIATE_TEST_SUITE_P(
    Cars, PoliceLoadChecksTest,
    ::testing::Values(
        BrokenCar{"NoEnemy", R"({"type": "Enemy", "decreaseLife": 1},)", "", "Police", "ControllerEnemyRandom.Enemy",
                  "needs an Enemy"},
        BrokenCar{"NoBox", R"({"type": "BoxCollider", "isTrigger": true},)", "", "Police", "ControllerEnemyRandom.box",
                  "needs a BoxCollider"},
        BrokenCar{"NoBody", R"({"type": "Rigidbody", "isKinematic": true},)", "", "Police",
                  "ControllerEnemyRandom.body", "needs a Rigidbody"},
        BrokenCar{"NoEffects", R"(,
    {"type": "EnemyParticlesController", "crash": "./Crash", "fallRamp": "./FallRamp"})", "", "Police",
                  "ControllerEnemyRandom.EnemyParticlesController", "needs an EnemyParticlesController"},
        BrokenCar{"NoCrash", R"("crash": "./Crash", )", "", "Police", "EnemyParticlesController.crash",
                  "must be given"},
        BrokenCar{"CrashWithoutParticles", R"({"name": "Crash", "components": [{"type": "ParticleSystem", "duration": 0.8}]})",
                  R"({"name": "Crash"})", "Police", "EnemyParticlesController.crash", "needs a ParticleSystem"},
        BrokenCar{"LandingWithoutParticles",
                  R"({"name": "FallRamp", "components": [{"type": "ParticleSystem", "duration": 0.9}]})",
                  R"({"name": "FallRamp"})", "Police", "EnemyParticlesController.fallRamp", "needs a ParticleSystem"},
        BrokenCar{"NullCoin", R"("giveCoin": ["./Coin"])", R"("giveCoin": ["./Coin", null])", "Police",
                  "ControllerEnemyRandom.giveCoin[1]", "every carried coin must name an object"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
