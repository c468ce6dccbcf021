/*
 * Checks small components that act on their own once added: they set the frame rate, switch their
 * object off, move it to the persistent scene or unload unused assets. Each test adds the
 * component to a fresh object and steps the world only as far as the effect needs. The platform
 * and the frame rate live in engine::Application, outside the world, so they need a reset of their
 * own after each test.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "game/core/AsyncTask.h"
#include "game/core/DisableOnAndroid.h"
#include "game/core/FreeMemoryAtStartUp.h"
#include "game/core/HideOnProductionBuild.h"
#include "game/core/SetFPS.h"
#include "tests/support/WorldFixture.h"

namespace {

// The small scene components that act once, when they wake or start.
class SceneUtilitiesTest : public testing_support::WorldFixture {
protected:
    void TearDown() override {
        WorldFixture::TearDown();
        // Without this the 30 frames per second or the last platform name set here would carry
        // over, and the check for the initial 60 would depend on test order.
        engine::Application::ResetForTests();
    }
};

TEST_F(SceneUtilitiesTest, SetFPSSetsTheTargetFrameRateWhenItStarts) {
    auto* fps = Make("Utilities")->AddComponent<SetFPS>();
    fps->fpsTarget = 30;
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // The component acts on start, not when it is added, so the old rate holds until a frame has
    // run.
    StepFrames(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(SceneUtilitiesTest, DisableOnAndroidFollowsThePlatform) {
    struct Case {
        const char* platform;
        bool activeAfterStart;
    };
    for (const Case c : {Case{"android", false}, Case{"linux", true}, Case{"ios", true}, Case{"editor", true}}) {
        SCOPED_TRACE(c.platform);
        engine::Application::SetPlatformByName(c.platform);
        engine::GameObject* object = Make("AndroidOff");
        object->AddComponent<DisableOnAndroid>();
        EXPECT_TRUE(object->activeSelf()) << "switched off before it started";
        StepFrames(1);
        EXPECT_EQ(object->activeSelf(), c.activeAfterStart);
    }
}

TEST_F(SceneUtilitiesTest, HideOnProductionBuildHidesItsObjectInThisBuildUnlessItIsTheDebugOne) {
    engine::GameObject* panel = Make("DebugPanel");
    Make("Button", panel->transform());
    panel->AddComponent<HideOnProductionBuild>();
    StepFrames(1);
    // The expectation follows the build's own constant, so the test holds in both kinds of build;
    // the check under NDEBUG then ties that constant to optimised builds.
    EXPECT_EQ(panel->activeSelf(), !HideOnProductionBuild::kProductionBuild);
#ifdef NDEBUG
    EXPECT_TRUE(HideOnProductionBuild::kProductionBuild) << "a release or sanitizer build shows the debug panel";
#endif
}

TEST_F(SceneUtilitiesTest, AsyncTaskKeepsItsWholeObjectAcrossSceneLoads) {
    engine::GameObject* utilities = Make("Utilities");
    engine::GameObject* child = Make("Child", utilities->transform());
    engine::Scene* persistent = world().scenes().persistentScene();
    // The control object: it shares the world but not the hierarchy, so it must stay behind when
    // the other two move. No frame is stepped, because the move happens as the component is added.
    Make("Other");
    utilities->AddComponent<AsyncTask>();
    EXPECT_EQ(utilities->scene(), persistent);
    EXPECT_EQ(child->scene(), persistent);
    EXPECT_NE(engine::GameObject::Find("Other")->scene(), persistent);
}

std::size_t unloads = 0;
std::size_t CountUnload() {
    ++unloads;
    return 0;
}
// The comma expression registers the counter once, during static initialisation, and yields true.
// The registration outlasts a single test, which is why the test zeroes the count itself.
const bool kCounterRegistered = (engine::Resources::RegisterUnusedAssetDropper(CountUnload), true);

TEST_F(SceneUtilitiesTest, FreeMemoryUnloadsAfterThePhysicsStepThenEveryFiveSeconds) {
    ASSERT_TRUE(kCounterRegistered);
    unloads = 0;
    Make("Utilities")->AddComponent<FreeMemoryAtStartUp>();
    StepFrames(1);  // 1/60 s: no fixed step of 0.02 s yet
    EXPECT_EQ(unloads, 0u);
    // Two frames make about 0.033 s, enough for one fixed step of 0.02 s.
    StepFrames(1);
    EXPECT_EQ(unloads, 1u) << "after the first physics step";
    // The five seconds run from the first unload: 4.9 s is too early, 5.1 s gives the second, and
    // 15.1 s has passed the marks at 10 and 15, giving four.
    StepSeconds(4.9);
    EXPECT_EQ(unloads, 1u);
    StepSeconds(0.2);
    EXPECT_EQ(unloads, 2u);
    StepSeconds(10.0);
    EXPECT_EQ(unloads, 4u);
}

}  // namespace
