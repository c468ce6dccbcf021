/*
 * Loads the menu scene and checks which utility components came through loading, on which objects
 * they sit and what they did to the frame rate. The fixture builds the world and steps its frames,
 * while the frame rate target and the meter are read through static calls. Those readings depend
 * on the scene having been loaded first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/core/AsyncTask.h"
#include "game/core/DebugController.h"
#include "game/core/FrameRateController.h"
#include "game/core/FreeMemoryAtStartUp.h"
#include "game/core/HideOnProductionBuild.h"
#include "game/core/SetFPS.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// What the shipped scenes carry of the runtime utilities, once the game scene is up.
class ShippedUtilitiesTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        // The target frame rate is static state, so it is reset after the scene is gone and does
        // not reach the next test.
        GameSceneFixture::TearDown();
        engine::Application::ResetForTests();
    }
};

TEST_F(ShippedUtilitiesTest, TheLoadingScenesUtilitiesLastIntoTheGameAndTheDebugPanelIsHidden) {
    LoadMenu();
    engine::GameObject* utilities = engine::GameObject::Find("Utilities");
    ASSERT_NE(utilities, nullptr);
    EXPECT_EQ(utilities->scene(), world().scenes().persistentScene());
    EXPECT_NE(utilities->GetComponent<AsyncTask>(), nullptr);
    EXPECT_NE(utilities->GetComponent<FreeMemoryAtStartUp>(), nullptr);
    ASSERT_NE(utilities->GetComponent<SetFPS>(), nullptr);
    EXPECT_EQ(utilities->GetComponent<SetFPS>()->fpsTarget, 60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(FrameRateController::Instance(), utilities->GetComponent<FrameRateController>());
    // 40 frames of 1/60 s come to about 0.67 s of game time.
    StepFrames(40);  // past the meter's first window
    EXPECT_NEAR(FrameRateController::Instance()->CurrentFrameRate(), 60.0f, 0.1f) << "headless frames are 1/60 s";

    // Find sees active objects only: look the panel up among the roots.
    engine::GameObject* panel = nullptr;
    for (engine::GameObject* root : world().scenes().activeScene()->GetRootGameObjects())
        if (root->name == "DebugPanel") panel = root;
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<HideOnProductionBuild>(), nullptr);
    EXPECT_NE(panel->GetComponent<DebugController>(), nullptr);
    // The expectation follows the build constant, so the test holds in both kinds of build.
    EXPECT_EQ(panel->activeSelf(), !HideOnProductionBuild::kProductionBuild);
}

}  // namespace
