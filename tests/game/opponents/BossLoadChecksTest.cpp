/*
 * Feeds faulty boss prefabs to the loader and checks that each is refused with an error that
 * points to the fault. One sound bomber text is the base, and a case swaps a piece of it or adds
 * fields to a small scheduler. The result is written into a temporary data root and built from
 * there like any other prefab.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

// A bomber prefab with every part; `replace` swaps one piece of it for a broken one.
std::string Bomber(const std::string& from = "", const std::string& to = "") {
    // The extra space and comma around some swapped pieces matter: cases that remove a component
    // take its comma along, so the text stays valid JSON and the refusal is about the content.
    std::string json = R"({"name": "Bomber", "components": [
        {"type": "BomberBossBehaviour", "rewardPrefab": {"prefab": "prefabs/Reward.json"},
         "bossDurationOverDifficultyLevel": [[1, 15], [3, 25]],
         "timeBetweenBombLaunchesOverDifficultyLevel": [[1, 2], [3, 1.2]]},
        {"type": "MovementController"}, {"type": "RandomMovementBehaviour", "changeLaneProbabilityOnPlayersLane": 0.5},
        {"type": "EnemyPerception"}, {"type": "BombLauncher", "launchPosition": "./Point"},
        {"type": "Pull", "template": {"prefab": "prefabs/Bomb.json"}}],
        "children": [{"name": "Point"}]})";
    // The first occurrence alone is replaced. A `from` that is not in the text makes replace throw
    // std::out_of_range, so a case that no longer matches cannot pass as a sound prefab.
    if (!from.empty()) json.replace(json.find(from), from.size(), to);
    return json;
}

// `fields` follows the type inside the same object, so it must be empty or begin with a comma.
std::string Scheduler(const std::string& fields) {
    return R"({"name": "GameController", "components": [{"type": "BossManager")" + fields + "}]}";
}

// `what` also becomes the test's name, so it may hold just letters and digits. `message` needs to
// be no more than a part of the error's text.
struct Broken {
    const char* what;
    std::string json;
    std::string file;    // where the fault lies
    std::string field;   // empty: the error names no field
    std::string message;
};

class BossLoadChecksTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<Broken> {
protected:
    // The prefabs that the test texts refer to must exist, or the error would be about a missing
    // file. The crate has no components and serves wherever a prefab of the wrong kind is needed.
    void SetUp() override {
        WorldFixture::SetUp();
        data.Write("prefabs/Reward.json", R"({"name": "Reward"})");
        data.Write("prefabs/Bomb.json", R"({"name": "Bomb", "components": [{"type": "Bomb"}]})");
        data.Write("prefabs/Crate.json", R"({"name": "Crate"})");
        data.Write("prefabs/Boss.json", Bomber());
    }
    // Each call overwrites the same path, so one test can build several texts in turn.
    void Build(const std::string& json) {
        data.Write("prefabs/Test.json", json);
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }
    testing_support::DataRoot data;
};

TEST_P(BossLoadChecksTest, IsRefusedNamingTheFileTheObjectAndTheField) {
    // FAIL is reached when nothing is thrown. An exception of another type is not caught here and
    // fails the test as well.
    try {
        Build(GetParam().json);
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        // File and field must match exactly, while the message is searched for a fragment.
        EXPECT_EQ(e.file, GetParam().file);
        EXPECT_EQ(e.field, GetParam().field);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Stands above the cases that copy it, as objects at this level are initialised from top to
// bottom.
const std::string kTest = "prefabs/Test.json";

// When a named prefab is of the wrong kind, the error carries that prefab's file and no field;
// other faults are reported at the test prefab. The zero interval is a key at exactly level 2,
// between sound values at 1 and 3, so checking the curve's ends would not find it.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BossLoadChecksTest,
    ::testing::Values(
        Broken{"NoBossPrefabs", Scheduler(""), kTest, "BossManager.bossPrefabs", "needs at least one boss prefab"},
        Broken{"ANullBossPrefab", Scheduler(R"(, "bossPrefabs": [{"prefab": "prefabs/Boss.json"}, null])"), kTest,
               "BossManager.bossPrefabs[1]", "every entry must name a boss prefab"},
        Broken{"ABossPrefabWithoutABoss", Scheduler(R"(, "bossPrefabs": [{"prefab": "prefabs/Crate.json"}])"),
               "prefabs/Crate.json", "", "the root has no BossBehaviour"},
        Broken{"AChanceAbove100",
               Scheduler(R"(, "bossAppearanceProbability": 120, "bossPrefabs": [{"prefab": "prefabs/Boss.json"}])"),
               kTest, "BossManager.bossAppearanceProbability", "0..100"},
        Broken{"ABomberWithoutItsWatcher", Bomber(R"({"type": "EnemyPerception"}, )", ""), kTest, "BomberBossBehaviour",
               "needs its EnemyPerception"},
        Broken{"ABomberWithoutItsMover", Bomber(R"({"type": "MovementController"}, )", ""), kTest,
               "BomberBossBehaviour", "needs its MovementController"},
        Broken{"ABomberWithoutAReward", Bomber(R"("rewardPrefab": {"prefab": "prefabs/Reward.json"},)", ""), kTest,
               "BomberBossBehaviour.rewardPrefab", "reward"},
        Broken{"ADurationCurveWithoutKeys", Bomber("[[1, 15], [3, 25]]", "[]"), kTest,
               "BomberBossBehaviour.bossDurationOverDifficultyLevel", "at least one key"},
        Broken{"AnIntervalOfZeroAtAWholeLevel", Bomber("[[1, 2], [3, 1.2]]", "[[1, 2], [2, 0], [3, 1.2]]"), kTest,
               "BomberBossBehaviour.timeBetweenBombLaunchesOverDifficultyLevel", "level 2"},
        Broken{"ALauncherWithoutItsPoint", Bomber(R"(, "launchPosition": "./Point")", ""), kTest,
               "BombLauncher.launchPosition", "held at"},
        Broken{"ABombPoolOfCrates", Bomber("prefabs/Bomb.json", "prefabs/Crate.json"), "prefabs/Crate.json", "",
               "the root has no Bomb"},
        Broken{"ALaneChanceAboveOne", Bomber(R"("changeLaneProbabilityOnPlayersLane": 0.5)",
                                             R"("changeLaneProbabilityOnPlayersLane": 1.5)"),
               kTest, "RandomMovementBehaviour.changeLaneProbabilityOnPlayersLane", "0..1"}),
    [](const auto& info) { return std::string(info.param.what); });

// The counterpart to the refusals: it shows that the unchanged base loads, so each refusal comes
// from the piece that was swapped. It has no parameter, so GetParam() must not be used. A chance
// of 100 is the upper end of the range and is accepted.
TEST_F(BossLoadChecksTest, ACompleteBomberAndItsSchedulerLoad) {
    EXPECT_NO_THROW(Build(Bomber()));
    EXPECT_NO_THROW(Build(Scheduler(R"(, "bossAppearanceProbability": 100, "bossPrefabs": [{"prefab": "prefabs/Boss.json"}])")));
}

}  // namespace
