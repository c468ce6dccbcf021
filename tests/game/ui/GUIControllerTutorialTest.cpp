/*
 * Checks the tutorial overlay of the menu scene by calling the controller directly and reading the
 * state of its pieces. One test switches the pieces separately, one follows the end of the
 * tutorial through simulated time, and one removes the pieces to show that the calls tolerate null
 * pointers.
 */
#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/services/SoundManager.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The tutorial overlay of the shipped scene: its layer, back panel, label and "Go" sign.
class GUIControllerTutorialTest : public testing_support::GameSceneFixture {
protected:
    // The scene is loaded here because the controller's singleton and its pieces are used from the
    // first line of each test.
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
    }
    static GUIController& Gui() { return *GUIController::Instance(); }
};

TEST_F(GUIControllerTutorialTest, TheLayerThePanelAndTheLabelSwitchAndTheLabelTakesTheText) {
    GUIController& gui = Gui();
    gui.EnableTutorial();
    EXPECT_TRUE(gui.tutorial->activeSelf());
    gui.EnableTutorialBack();
    EXPECT_TRUE(gui.tutorialBack->enabled());
    gui.EnableTutorialText("Swipe left");
    EXPECT_TRUE(gui.tutorialText->enabled());
    EXPECT_EQ(gui.tutorialText->text(), "Swipe left");

    gui.DisableTutorialBack();
    gui.DisableTutorialText();
    EXPECT_FALSE(gui.tutorialBack->enabled());
    EXPECT_FALSE(gui.tutorialText->enabled());
    EXPECT_TRUE(gui.tutorial->activeSelf()) << "the layer stays for the hints";
    gui.DisableTutorial();
    EXPECT_FALSE(gui.tutorial->activeSelf());
}

TEST_F(GUIControllerTutorialTest, TheEndHidesTheLayerShowsThePauseButtonAndTheGoSignForTwoSeconds) {
    GUIController& gui = Gui();
    gui.EnableTutorial();
    // Both the button object and its enabled flag start switched off, so the end of the tutorial
    // has to restore each of them.
    gui.pauseBtt->SetActive(false);
    gui.DisablePauseBtt();
    ASSERT_FALSE(gui.goAnim->activeSelf()) << "hidden when the GUI is made";

    gui.OnTutorialFinished();
    EXPECT_FALSE(gui.tutorial->activeSelf());
    EXPECT_TRUE(gui.goAnim->activeSelf());
    EXPECT_TRUE(gui.pauseBtt->activeSelf());
    EXPECT_TRUE(gui.pauseBttEnabled);
    EXPECT_TRUE(SoundManager::Instance()->GetAudioWithName("Go")->IsPlaying());
    // The two steps bracket the limit: at 1.9 seconds the sign still shows, at 2.1 it is gone.
    StepSeconds(1.9);
    EXPECT_TRUE(gui.goAnim->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(gui.goAnim->activeSelf());
}

TEST_F(GUIControllerTutorialTest, EveryCallSkipsAPieceTheSceneLacks) {
    GUIController& gui = Gui();
    gui.tutorial = nullptr;
    gui.tutorialBack = nullptr;
    gui.tutorialText = nullptr;
    gui.goAnim = nullptr;
    gui.EnableTutorial();
    gui.EnableTutorialBack();
    gui.EnableTutorialText("Jump");
    gui.DisableTutorialBack();
    gui.DisableTutorialText();
    gui.DisableTutorial();
    gui.OnTutorialFinished();
    // Runs past the two seconds so that the delayed hiding of the sign also meets the null
    // pointer.
    StepSeconds(2.1);
    EXPECT_TRUE(gui.pauseBttEnabled) << "the rest of the end still happens";
}

}  // namespace
