/*
 * Writes small scene files into a temporary data folder, builds them, and checks that broken
 * tutorial data is refused with an error naming the right file, object, field and reason. The
 * parameterised test splices a case's steps, zones and police pool into one scene template, so a
 * case differs from a loadable scene only in what it sets out to break. A separate test covers a
 * scene whose run controller names no parent for the zones at all.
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

// The tutorial's steps and zones are scene data the code relies on: a tutorial that could never
// end, a step no event completes, or a zone that can never report is refused when the scene loads.
struct TutorialDataCase {
    const char* name;
    const char* steps;
    const char* zones;          // the children of the zones' parent
    int randomPoliceCars;       // the EnemyManager's count; -1: the scene has none
    const char* field;          // empty: the scene loads
    // A fragment searched for in the error text, not the whole message, so the wording around it
    // may change freely. An empty fragment would match any text.
    const char* what;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name in
    // its output instead of the raw bytes of the struct.
    friend void PrintTo(const TutorialDataCase& c, std::ostream* os) { *os << c.name; }
};

// The order matters to the cases below: "left" and "right" have to be steps 0 and 1, and "enemy"
// is step 4, which is why the police pool cases expect an error at tutorialSteps[4].
constexpr const char* kSteps =
    R"([{"id_NeverChange": "left"}, {"id_NeverChange": "right"}, {"id_NeverChange": "jump"},
        {"id_NeverChange": "nitro"}, {"id_NeverChange": "enemy"}, {"id_NeverChange": "shield"}])";
// A valid pair of zones: named "1" and "2", on layer 31, each with a trigger collider. The zone
// cases below each break one of these properties and leave the rest intact.
constexpr const char* kZones =
    R"([{"name": "1", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "2", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]}])";

// A pool of `randomPoliceCars` random cars; the run controller is checked before the pool
// reads its prefabs, so the smallest cars that exist serve.
std::string PoliceObject(int randomPoliceCars) {
    // The text returned further down ends in its own comma because it sits between two other
    // objects of the scene's array. Returning nothing at all for a negative count therefore still
    // leaves valid JSON. A count of 0 is different: the manager exists, but its pool is empty.
    if (randomPoliceCars < 0) return "";
    return R"({"name": "EnemyManager", "components": [{"type": "EnemyManager", "maxRandomEnemies": )" +
           std::to_string(randomPoliceCars) +
           R"(, "randomEnemyPrefabs": [{"prefab": "prefabs/Police.json"}], "followerEnemyPrefab": {"prefab": "prefabs/Chaser.json"},
             "specialEnemyPrefab": {"prefab": "prefabs/Police.json"}}]},)";
}

class TutorialDataTest : public testing_support::WorldFixture,
                         public ::testing::WithParamInterface<TutorialDataCase> {};

TEST_P(TutorialDataTest, TheStepsAndZonesAreCheckedWhenTheSceneLoads) {
    const TutorialDataCase& c = GetParam();
    testing_support::DataRoot data;
    // The template has no opening brace, since the name is put in front of it, and "%" marks where
    // the component type goes. It must remain the only "%" in the text, as find takes the first
    // one. Both prefabs replace it in a copy, so the template stays usable for the second.
    const std::string car = R"("components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "%"}],
        "children": [{"name": "Model", "tag": "PlayerModel", "children": [{"name": "Shadow", "tag": "Shadow"}]}]})";
    data.Write("prefabs/Police.json", "{\"name\": \"Police\", " + std::string(car).replace(car.find('%'), 1, "ControllerEnemyRandom"));
    data.Write("prefabs/Chaser.json", "{\"name\": \"Chaser\", " + std::string(car).replace(car.find('%'), 1, "ControllerEnemyFollow"));
    // The steps and zones go in as raw JSON, so a case must supply a complete array for each. The
    // two prefabs named by the police object are written before the scene is built.
    data.Write("scenes/Run.json", std::string(R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController", "cameraFol": "Camera",
          "moreEnemiesTimeMin": [70], "moreEnemiesTimeMax": [90], "crossStops": [{"stop": [0, 3]}],
          "tutorialColliders": "Zones", "tutorialSteps": )") +
                                      c.steps + R"(}]},
        {"name": "Zones", "children": )" + c.zones + R"(},
        {"name": "Camera", "components": [{"type": "CameraFollow"}]},)" +
                                      PoliceObject(c.randomPoliceCars) + R"(
        {"name": "ShopCharacter", "components": [{"type": "ShopCharacter", "nitroLevels": [{"price": 1}],
          "shieldLevels": [{"price": 1}], "multScoreLevels": [{"price": 1}]}]}]})");
    engine::InertScene scratch("Run");
    try {
        engine::SceneLoader::BuildScene(scratch.scene(), "scenes/Run.json");
        // Reached only if nothing was thrown. A case that expects a refusal has a non-empty field,
        // so loading without an error fails it here.
        EXPECT_STREQ(c.field, "") << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "scenes/Run.json");
        EXPECT_EQ(e.objectPath, "GameController");
        // The field carries the index of the offending step. For the repeated "jump" that is [3],
        // the second occurrence, while the message points back to step 2, the first. A case that
        // should have loaded has an empty field and fails on this comparison.
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
}

// The lane step cases pin the order from both sides: swapping the two is reported at step 0, while
// a "left" followed by "jump" is reported at step 1 even though "right" does come later. The pool
// cases show that an empty pool and a scene without a manager are refused alike, but only "enemy"
// needs a car, so the first case loads with no pool.
INSTANTIATE_TEST_SUITE_P(
    GameController, TutorialDataTest,
    ::testing::Values(
        // The shipped scene loads all six steps with its pool in every scene test.
        TutorialDataCase{"LaneStepsNeedNoPolice", R"([{"id_NeverChange": "left"}, {"id_NeverChange": "right"}])", kZones,
                         -1, "", ""},
        TutorialDataCase{"NoSteps", "[]", kZones, 1, "GameController.tutorialSteps", "would never end"},
        TutorialDataCase{"UnknownId", R"([{"id_NeverChange": "left"}, {"id_NeverChange": "right"}, {"id_NeverChange": "brake"}])",
                         kZones, 1, "GameController.tutorialSteps[2].id_NeverChange", "unknown step id \"brake\""},
        TutorialDataCase{"RepeatedId", R"([{"id_NeverChange": "left"}, {"id_NeverChange": "right"}, {"id_NeverChange": "jump"}, {"id_NeverChange": "jump"}])",
                         kZones, 1, "GameController.tutorialSteps[3].id_NeverChange", "already step 2"},
        TutorialDataCase{"LanesSwapped", R"([{"id_NeverChange": "right"}, {"id_NeverChange": "left"}])", kZones, 1,
                         "GameController.tutorialSteps[0].id_NeverChange", "step 0 must be \"left\""},
        TutorialDataCase{"SecondNotRight", R"([{"id_NeverChange": "left"}, {"id_NeverChange": "jump"}, {"id_NeverChange": "right"}])",
                         kZones, 1, "GameController.tutorialSteps[1].id_NeverChange", "step 1 must be \"right\""},
        TutorialDataCase{"EnemyWithAnEmptyPool", kSteps, kZones, 0, "GameController.tutorialSteps[4].id_NeverChange",
                         "needs a random police car"},
        TutorialDataCase{"EnemyWithoutAPool", kSteps, kZones, -1, "GameController.tutorialSteps[4].id_NeverChange",
                         "needs a random police car"},
        TutorialDataCase{"ZoneMissing", kSteps,
                         R"([{"name": "1", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]}])", 1,
                         "GameController.tutorialColliders", "zone \"2\" under Zones is missing"},
        TutorialDataCase{"ZoneOffItsLayer", kSteps,
                         R"([{"name": "1", "layer": 0, "components": [{"type": "BoxCollider", "isTrigger": true}]},
                             {"name": "2", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]}])",
                         1, "GameController.tutorialColliders", "zone \"1\" under Zones must be on layer 31, is on 0"},
        TutorialDataCase{"ZoneWithoutTrigger", kSteps,
                         R"([{"name": "1", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]},
                             {"name": "2", "layer": 31, "components": [{"type": "BoxCollider"}]}])",
                         1, "GameController.tutorialColliders", "zone \"2\" under Zones needs a trigger collider"},
        TutorialDataCase{"ZoneWithoutCollider", kSteps,
                         R"([{"name": "1", "layer": 31, "components": [{"type": "BoxCollider", "isTrigger": true}]},
                             {"name": "2", "layer": 31}])",
                         1, "GameController.tutorialColliders", "zone \"2\" under Zones needs a trigger collider"}),
    [](const auto& info) { return std::string(info.param.name); });

class TutorialZonesParentTest : public testing_support::WorldFixture {};

// Here `tutorialColliders` is left out of the component altogether, unlike the table's zone cases,
// where the parent is found and one of its children is wrong.
TEST_F(TutorialZonesParentTest, AMissingZonesParentIsRefused) {
    testing_support::DataRoot data;
    data.Write("scenes/Run.json", R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController", "cameraFol": "Camera",
          "moreEnemiesTimeMin": [70], "moreEnemiesTimeMax": [90], "crossStops": [{"stop": [0, 3]}],
          "tutorialSteps": [{"id_NeverChange": "left"}]}]},
        {"name": "Camera", "components": [{"type": "CameraFollow"}]},
        {"name": "ShopCharacter", "components": [{"type": "ShopCharacter", "nitroLevels": [{"price": 1}],
          "shieldLevels": [{"price": 1}], "multScoreLevels": [{"price": 1}]}]}]})");
    engine::InertScene scratch("Run");
    try {
        engine::SceneLoader::BuildScene(scratch.scene(), "scenes/Run.json");
        // Without this the test would pass silently when the scene loads, because the expectations
        // sit only in the catch block.
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.field, "GameController.tutorialColliders");
        EXPECT_NE(std::string(e.what()).find("parent of the tutorial zones"), std::string::npos) << e.what();
    }
}

}  // namespace
