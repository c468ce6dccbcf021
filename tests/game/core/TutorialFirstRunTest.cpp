/*
 * Plays the tutorial from a first launch into a normal race, then launches again over the same
 * preferences file to see that it is remembered. The fixture opens the preferences before the
 * scene loads and installs a scripted input source, through which TutorialPlayer acts while the
 * test steps the frames. The test calls SetUp and TearDown itself for the second launch, so both
 * have to work more than once on one object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TutorialPlayer.h"

namespace {

using testing_support::AnalyticsEvent;

// The first launch on a fresh device, played through the real input system as a player would:
// an empty preferences file, the shipped scene, the tutorial's race starting by itself.
class TutorialFirstRunTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::PlayerPrefs::Open(PrefsFile());
        Launch();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        GameSceneFixture::TearDown();
    }

    // Screen size and input go in before LoadGame, so the scene starts with both in place.
    // InstallScriptedInput fills in the pointer that PlayTutorial later dereferences.
    void Launch() {
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        LoadGame();
    }

    std::filesystem::path PrefsFile() const { return dir_.path() / "prefs.sqlite"; }

    template <class Done>
    bool StepUntil(double seconds, Done done) {
        // The condition is tested before each frame and once more after the last, so one that
        // turns true in the final frame still counts. 20 seconds allow 1200 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    static int Step() { return Run().tutorialStep; }

    // Plays until every step is done; the race-clock time each step was passed.
    std::vector<float> PlayTutorial(double seconds) {
        std::vector<float> passed;
        testing_support::TutorialPlayer player(*input);
        int last = Step();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (testing_support::TutorialPlayer::Done()) break;
            // Acts on every sixth frame, ten times a second, and leaves the frames between for the
            // game to respond.
            if (frame % 6 == 0) player.Play();
            StepFrames(1);
            if (Step() != last) {
                passed.push_back(Run().raceTime);
                last = Step();
            }
        }
        return passed;
    }

    engine::ScriptedInputSource* input = nullptr;
    // Being a member, the directory outlives the TearDown and SetUp in the middle of the test.
    testing_support::TempDir dir_;
};

TEST_F(TutorialFirstRunTest, EveryStepIsPlayedInOrderThenTheRaceGoesOnAndTheNextLaunchOpensTheHomePanel) {
    // Opened before the first step is played, so the events of all six land in it.
    testing_support::LogCapture log;
    ASSERT_TRUE(StepUntil(20.0, [&] { return Run().IsInitialized(); }));
    ASSERT_TRUE(Run().IsDoingTutorial());
    Race().ageless = true;
    GUIController& gui = *GUIController::Instance();
    EXPECT_FALSE(gui.pauseBtt->activeSelf()) << "no pause button in the tutorial";

    // The first hint shows before anything is done.
    ASSERT_TRUE(StepUntil(2.0, [&] { return Run().tutorialSteps[0].gui->activeSelf(); }));
    EXPECT_TRUE(gui.tutorialBack->enabled());
    EXPECT_EQ(gui.tutorialText->text(), Run().tutorialSteps[0].text);

    const std::vector<float> passed = PlayTutorial(240.0);
    // The step index starts at 0, so reaching the number of steps means the last one is done.
    ASSERT_EQ(Step(), static_cast<int>(Run().tutorialSteps.size()))
        << "stuck at step " << Step() << " after " << passed.size() << " steps, lane "
        << static_cast<int>(Run().GetPlayerController()->positionStand) << ", speed " << Race().speed;
    EXPECT_EQ(Race().distance, 0.0f) << "no score distance in the tutorial";
    EXPECT_EQ(Run().countAddSpeed, 0) << "no speed steps in the tutorial";

    const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    std::vector<std::string> labels;
    for (const AnalyticsEvent& e : events)
        if (e.category == "Tutorial") labels.push_back(e.action + " " + e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Step1 SlideLeft", "Step2 SlideRightx2", "Step3 SlideJump",
                                                "Step4 DoubleTap", "Step5 SlideHit", "Step6 Shield"}));

    // Five seconds later it is a normal race.
    StepSeconds(5.1);
    ASSERT_FALSE(Run().IsDoingTutorial());
    EXPECT_TRUE(gui.pauseBtt->activeSelf());
    EXPECT_TRUE(gui.pauseBttEnabled);
    // Taken once the tutorial is over, so the gains below belong to the normal race.
    const float distance = Race().distance;
    const int steps = Run().countAddSpeed;
    StepSeconds(10.0);
    EXPECT_GT(Race().distance, distance + 10.0f) << "the score distance counts again";
    EXPECT_GT(Run().countAddSpeed, steps) << "the speed steps up again";

    engine::PlayerPrefs::Close();
    // The scene is rebuilt on the same object while dir_ keeps the file. The framework's own
    // TearDown still follows at the end and takes down this second launch.
    TearDown();
    SetUp();
    EXPECT_FALSE(GameData::LoadTutorial());
    EXPECT_TRUE(GUIController::Instance()->IsPanelIni());
    EXPECT_FALSE(Run().IsPlaying());
}

}  // namespace
