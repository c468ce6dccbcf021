/*
 * Loads prepared scene files and checks that police settings which do not fit together are refused
 * with an error naming the file and the field. The first test goes through a table of bad scenes,
 * and the second loads a good one with three steps and reads the values back. The scenes are built
 * into a scratch scene and no frame is stepped, so the errors come from loading alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameController.h"
#include "tests/support/WorldFixture.h"

namespace {

// The tuning the police schedule and the pool depend on is refused when a scene loads, rather
// than read out of range or through a missing car in the middle of a race.
class ProgressionDataTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(BRACKENVOLT_TEST_DATA_DIR) / "data" / "run_tuning");
    }
    void TearDown() override {
        engine::Resources::SetRoot({});
        WorldFixture::TearDown();
    }

    static std::string File(const std::string& scene) { return "scenes/" + scene + ".json"; }
};

TEST_F(ProgressionDataTest, BadPoliceTuningIsADataErrorNamingItsField) {
    // Each scene name is also its file name. The phrase is searched for inside the message, so the
    // wording around it may change freely.
    struct Case {
        const char* scene;
        const char* field;
        const char* what;
    };
    const Case cases[] = {
        {"NoPoliceSteps", "GameController.moreEnemiesTimeMin", "at least one entry"},
        {"UnpairedPoliceSteps", "GameController.moreEnemiesTimeMax",
         "one entry per entry of moreEnemiesTimeMin (2), got 1"},
        {"NoLargePoliceCar", "EnemyManager.specialEnemyPrefab", "large police car"},
        {"NoChasingPoliceCar", "EnemyManager.followerEnemyPrefab", "chasing police car"},
        {"NoRandomPoliceCars", "EnemyManager.randomEnemyPrefabs", "at least one prefab"},
        {"NullRandomPoliceCar", "EnemyManager.randomEnemyPrefabs", "every entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::InertScene scratch(c.scene);
        try {
            engine::SceneLoader::BuildScene(scratch.scene(), File(c.scene));
            // Notes the failure without leaving the loop, so the remaining scenes are still tried.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, File(c.scene));
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST_F(ProgressionDataTest, PairedPoliceStepsOfAnyLengthLoad) {
    engine::InertScene scratch("ThreePoliceSteps");
    engine::SceneLoader::BuildScene(scratch.scene(), File("ThreePoliceSteps"));
    // Takes the first root object, so the game controller has to stay the first object in that
    // scene file.
    const auto* run = scratch.scene().GetRootGameObjects().front()->GetComponent<GameController>();
    // The two lists are read as pairs by position: the first step falls between 70 and 90, the
    // second between 120 and 150, the third between 180 and 200.
    EXPECT_EQ(run->moreEnemiesTimeMin, (std::vector<float>{70.0f, 120.0f, 180.0f}));
    EXPECT_EQ(run->moreEnemiesTimeMax, (std::vector<float>{90.0f, 150.0f, 200.0f}));
}

}  // namespace
