/*
 * Loads one scene again and again with a different list of crossing stops and checks whether the
 * load succeeds or which error it raises. Each case supplies the list as raw JSON text, which is
 * spliced into an otherwise complete scene and written to a test data folder. A refused list must
 * name the file, the object and the field, and its message must contain a given phrase.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameController.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

// The crossing stops the crossing blocks draw from: at least one, each a pair of border indexes 0 to 3.
struct StopsCase {
    const char* name;
    const char* crossStops;
    const char* field;  // empty: the scene loads
    const char* what;
    // Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const StopsCase& c, std::ostream* os) { *os << c.name; }
};

class CrossStopsDataTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<StopsCase> {};

TEST_P(CrossStopsDataTest, CrossingStopsAreCheckedWhenTheSceneLoads) {
    const StopsCase& c = GetParam();
    testing_support::DataRoot data;
    // The other objects and fields are filled in so that the stops are the only thing a load can
    // object to. An error about anything else would fail the field check below.
    data.Write("scenes/Run.json", std::string(R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController", "cameraFol": "Camera",
          "moreEnemiesTimeMin": [70], "moreEnemiesTimeMax": [90], "tutorialSteps": [{"id_NeverChange": "left"}],
          "tutorialColliders": "Zones", "crossStops": )") +
                                      c.crossStops + R"(}]},
        {"name": "Zones", "children": [
          {"name": "1", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]},
          {"name": "2", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
        {"name": "Camera", "components": [{"type": "CameraFollow"}]},
        {"name": "ShopCharacter", "components": [{"type": "ShopCharacter", "nitroLevels": [{"price": 1}],
          "shieldLevels": [{"price": 1}], "multScoreLevels": [{"price": 1}]}]}]})");
    engine::InertScene scratch("Run");
    try {
        engine::SceneLoader::BuildScene(scratch.scene(), "scenes/Run.json");
        // Reached only when the load succeeded, which is right just for a case with an empty
        // field. In the opposite event, a good case that throws fails on the field comparison in
        // the handler.
        EXPECT_STREQ(c.field, "") << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "scenes/Run.json");
        EXPECT_EQ(e.objectPath, "GameController");
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
}

// A bad entry is reported with its position counted from 0, so a good first pair followed by a bad
// second one gives crossStops[1]. An empty list has no entry to point at and is reported by the
// plain field name.
INSTANTIATE_TEST_SUITE_P(
    GameController, CrossStopsDataTest,
    ::testing::Values(StopsCase{"OneStop", R"([{"stop": [0, 3]}])", "", ""},
                      StopsCase{"None", "[]", "GameController.crossStops", "at least one entry"},
                      StopsCase{"IndexAbove3", R"([{"stop": [1, 2]}, {"stop": [4, 0]}])", "GameController.crossStops[1]",
                                "0 to 3"},
                      StopsCase{"IndexBelow0", R"([{"stop": [-1, 2]}])", "GameController.crossStops[0]", "0 to 3"},
                      StopsCase{"OneIndex", R"([{"stop": [1]}])", "GameController.crossStops[0]", "heading left"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
