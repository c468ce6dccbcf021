/*
 * Follows the GameLoader from the loading scene to the game scene and checks the progress bar on
 * the way. The first half of the bar follows the PatternSystem's loading percentage, and the
 * second half follows the background load of the game scene, which starts once the generator
 * reports completion or there is none to wait for. Some tests build a loader by hand and set the
 * generator's progress themselves; others load small fixture scenes or the shipped ones. Frames
 * are stepped explicitly and every wait has a frame limit, so a loader that hangs fails the test
 * instead of blocking it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIProgressBar.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/GameController.h"
#include "game/core/GameLoader.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/GameData.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

using ::testing::FloatEq;
using ::testing::Pointwise;

std::string FixtureRoot(const std::string& name) { return std::string(BRACKENVOLT_TEST_DATA_DIR) + "/data/" + name; }

bool InGameScene(engine::World& world) { return world.scenes().activeScene()->name() == GameLoader::kGameScene; }

// Steps until the game scene has replaced the loading scene.
void StepUntilGameScene(engine::World& world, int maxFrames) {
    // The scene is checked before each step, so stepping stops on the frame that switched and no
    // further frame of the game scene runs.
    for (int frame = 0; frame < maxFrames && !InGameScene(world); ++frame) world.StepFrames(1);
    EXPECT_TRUE(InGameScene(world)) << "still loading after " << maxFrames << " frames";
}

// Loading scenes over tests/fixtures/data/loading, whose "GamePlay" stands in for the game
// scene with a single object "GameScene".
class GameLoaderTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        // The data root has to point at the fixture scenes before a test loads one by name.
        engine::Resources::SetRoot(FixtureRoot("loading"));
        engine::SceneLoader::Install(world().scenes());
    }

    void TearDown() override {
        WorldFixture::TearDown();
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetRoot({});
    }

    // The leading :: picks the free function; without it the member would hide that function and
    // the call would not compile.
    bool InGameScene() { return ::InGameScene(world()); }
    void StepUntilGameScene(int maxFrames = 10) { ::StepUntilGameScene(world(), maxFrames); }

    // From now on, every value the bar takes goes to barValues.
    void RecordBar(engine::UIProgressBar& bar) {
        bar.onChange.Add([this](float value) { barValues.push_back(value); });
    }
    // Returns null when the scene has no "UI" object or no bar below it, so callers check the
    // result before use.
    static engine::UIProgressBar* SceneBar() {
        engine::GameObject* ui = engine::GameObject::Find("UI");
        return ui ? ui->GetComponentInChildren<engine::UIProgressBar>() : nullptr;
    }

    std::vector<float> barValues;
};

// A loader built by hand over a generator whose progress the test sets itself.
class GameLoaderByHandTest : public GameLoaderTest {
protected:
    // Puts a bar, a generator and a loader into the world and links them directly, with no scene
    // file. Tests then drive the loader through loadingPercent and loadingComplete.
    void SetUp() override {
        GameLoaderTest::SetUp();
        road = Make("PatternSystemManager")->AddComponent<PatternSystem>();
        road->SetEnabled(false);  // never starts: its progress is the test's
        bar = Make("Bar")->AddComponent<engine::UIProgressBar>();
        GameLoader* loader = Make("Loader")->AddComponent<GameLoader>();
        loader->patternSystem = road;
        loader->loadBar = bar;
    }

    PatternSystem* road = nullptr;
    engine::UIProgressBar* bar = nullptr;
};

TEST_F(GameLoaderByHandTest, WhileThePoolsBuildTheBarShowsHalfTheLoadingPercentAndTheGameSceneWaits) {
    struct Case {
        float percent;
        float bar;
    };
    // The bar is the percentage scaled to half its length, percent / 100 × 0.5: 10 % gives 0.05
    // and 80 % gives 0.4.
    for (const Case& c : {Case{0, 0}, Case{10, 0.05f}, Case{50, 0.25f}, Case{80, 0.4f}, Case{100, 0.5f}}) {
        road->loadingPercent = c.percent;
        StepFrames(1);
        EXPECT_FLOAT_EQ(bar->value(), c.bar) << c.percent << " %";
    }
    // A percentage of 100 is not the signal to go on; only loadingComplete is. Many extra frames
    // make sure that the loader really waits.
    StepFrames(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FALSE(InGameScene()) << "loaded before the generator reported loading complete";
}

TEST_F(GameLoaderByHandTest, OnceLoadingIsCompleteTheGameSceneLoadsOverTheSecondHalfOfTheBar) {
    road->loadingPercent = 100.0f;
    // The bar settles at 0.5 before recording begins, so that barValues holds only the values of
    // the scene load.
    StepFrames(2);
    RecordBar(*bar);
    road->loadingComplete = true;
    StepUntilGameScene();
    // (progress + 0.15) × 0.5 + 0.5 at the background load's progress 0, then 0.5.
    EXPECT_THAT(barValues, Pointwise(FloatEq(), std::vector<float>{0.575f, 0.825f}));
    EXPECT_NE(engine::GameObject::Find("GameScene"), nullptr);
}

TEST_F(GameLoaderByHandTest, AGeneratorThatGoesAwayLeavesNothingToWaitFor) {
    road->loadingPercent = 30.0f;
    StepFrames(1);
    // The generator goes away at 30 % without ever reporting completion. The loader must take its
    // absence as the end of the wait, or it would stay in the loading scene for good.
    engine::Object::Destroy(road->gameObject());
    StepUntilGameScene(5);
}

// A loading scene and every value its bar must take, in order. PrintTo makes a failing parameter
// show its scene name instead of raw bytes.
struct SceneCase {
    const char* scene;
    std::vector<float> bar;
    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }
};

class GameLoaderSceneTest : public GameLoaderTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GameLoaderSceneTest, TheBarRunsThroughThePoolsAndTheSceneLoadOnTheWayToTheGameScene) {
    world().scenes().LoadScene(GetParam().scene);
    engine::UIProgressBar* bar = SceneBar();
    ASSERT_NE(bar, nullptr);
    // Recording starts after the scene is loaded but before its first frame, so the first step the
    // loader makes is included.
    RecordBar(*bar);
    StepUntilGameScene();
    EXPECT_THAT(barValues, Pointwise(FloatEq(), GetParam().bar));
    EXPECT_NE(engine::GameObject::Find("GameScene"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    GameLoader, GameLoaderSceneTest,
    ::testing::Values(
        // The generator's 3, 9 and 100 %, then the scene load.
        SceneCase{"Loading", {0.015f, 0.045f, 0.5f, 0.575f, 0.825f}},
        // Nothing to wait for: straight on to the scene load.
        SceneCase{"LoadingWithoutGenerator", {0.575f, 0.825f}}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(GameLoaderTest, TheGeneratorItsPoolsAndItsSpawnCheckerOutliveTheLoadingScene) {
    world().scenes().LoadScene("Loading");
    PatternSystem* road = PatternSystem::Instance();
    ASSERT_NE(road, nullptr);
    // Stops on the frame in which the pools are finished. The checks that follow need this moment,
    // with the pools complete and the loading scene still active.
    for (int frame = 0; frame < 10 && !road->GetLoadingComplete(); ++frame) StepFrames(1);
    ASSERT_TRUE(road->GetLoadingComplete());
    ASSERT_FALSE(InGameScene()) << "the game scene came before loading was complete";
    ASSERT_EQ(road->floor_Obj.size(), 4u);
    ASSERT_NE(road->spawnObj_Obj, nullptr);
    // Handles are used because they turn null when their object is destroyed; a raw pointer would
    // dangle and prove nothing after the scene change.
    std::vector<engine::Handle<engine::GameObject>> kept{road->gameObject(), road->spawnObj_Obj};
    for (engine::GameObject* floor : road->floor_Obj) kept.emplace_back(floor);

    StepUntilGameScene();
    EXPECT_EQ(PatternSystem::Instance(), road);
    EXPECT_TRUE(road->GetLoadingComplete());
    for (const auto& object : kept) EXPECT_NE(object.get(), nullptr);
    EXPECT_EQ(ColliderSpawnCheck::Instance(), road->colSpawnCheck);
    // The loading scene's own objects must be gone; otherwise the survivors above would only show
    // that nothing had been unloaded.
    EXPECT_EQ(engine::GameObject::Find("Loader"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("UI"), nullptr);
}

struct FirstUseCase {
    const char* name;
    bool tutorialPending;
    int stateBefore;  // -1: never written
    int stateAfter;
    friend void PrintTo(const FirstUseCase& c, std::ostream* os) { *os << c.name; }
};

class GameLoaderFirstUseTest : public GameLoaderTest, public ::testing::WithParamInterface<FirstUseCase> {};

// One frame of a scene without a generator is enough for the loader to act on the entry. It turns
// 1 into 0 only when the tutorial is done, and it must not create an entry that was missing.
TEST_P(GameLoaderFirstUseTest, TheLoaderEndsTheFirstTimeBehaviourOnceTheTutorialIsDone) {
    GameData::SaveTutorial(GetParam().tutorialPending);
    if (GetParam().stateBefore != -1) engine::PlayerPrefs::SetInt("IsFirstTimeUse", GetParam().stateBefore);
    world().scenes().LoadScene("LoadingWithoutGenerator");
    StepFrames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstTimeUse", -1), GetParam().stateAfter);
}

INSTANTIATE_TEST_SUITE_P(GameLoader, GameLoaderFirstUseTest,
                         ::testing::Values(FirstUseCase{"TutorialDone", false, 1, 0},
                                           FirstUseCase{"TutorialPending", true, 1, 1},
                                           FirstUseCase{"NeverAsked", false, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* scene;
    const char* field;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.scene; }
};

class GameLoaderDataTest : public GameLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(GameLoaderDataTest, ALoaderThatCouldNeverFinishRefusesToLoad) {
    // Replaces the root chosen in SetUp, so the scene names below are looked up among the broken
    // scenes.
    engine::Resources::SetRoot(FixtureRoot("loading_broken"));
    try {
        world().scenes().LoadScene(GetParam().scene);
        FAIL() << "the broken loading scene was loaded";
    } catch (const engine::DataError& e) {
        // The error has to name the object and the field at fault, so that whoever edits the scene
        // data can find the entry.
        EXPECT_EQ(e.objectPath, "Loader");
        EXPECT_EQ(e.field, GetParam().field);
    }
}

// A generator that is inactive or disabled would never report completion, and a missing bar leaves
// nothing to show progress on. All three are caught while the scene loads, not later as an endless
// wait.
INSTANTIATE_TEST_SUITE_P(GameLoader, GameLoaderDataTest,
                         ::testing::Values(BrokenCase{"InactiveGenerator", "GameLoader.patternSystem"},
                                           BrokenCase{"DisabledGenerator", "GameLoader.patternSystem"},
                                           BrokenCase{"NoBar", "GameLoader.loadBar"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The shipped loading scene, with the shipped game scene behind it.
class GameLoaderShippedSceneTest : public testing_support::GameSceneFixture {};

TEST_F(GameLoaderShippedSceneTest, OpensTheGameSceneWithTheTrackPoolsBuilt) {
    world().scenes().LoadScene("Loading");
    StepUntilGameScene(world(), 10);
    // The pools get up to 10 more frames after the switch. The instance is tested for null before
    // it is asked for its state, because it may not exist yet.
    for (int frame = 0; frame < 10 && !(PatternSystem::Instance() && PatternSystem::Instance()->GetLoadingComplete());
         ++frame)
        StepFrames(1);
    ASSERT_NE(PatternSystem::Instance(), nullptr);
    EXPECT_TRUE(PatternSystem::Instance()->GetLoadingComplete());
    EXPECT_EQ(PatternSystem::Instance()->floor_Obj.size(), 4u);
    EXPECT_NE(GameController::Instance(), nullptr);
}

}  // namespace
