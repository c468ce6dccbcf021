/*
 * Covers the shared dialog panel and the wait panel. Dialog::Create fills the one panel the GUI
 * owns and returns an object whose OnComplete hands over the answer; OnDialogDone answers yes and
 * OnDialogCancel dismisses. As there is a single panel, a new dialog takes the place of an open
 * one, and layout changes made for one dialog must be undone for the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UIAnchorPoint.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIWait.h"
#include "engine/ui/UISprite.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class DialogTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static engine::UIWidget& YesBackground() {
        // The anchors and the active flag belong to the button, which is the parent of the label
        // the GUI keeps.
        return *Gui().dialogYes->transform()->parent()->gameObject()->GetComponent<engine::UIWidget>();
    }
    static bool NoShown() { return Gui().dialogNo->transform()->parent()->gameObject()->activeSelf(); }
};

TEST_F(DialogTest, OneButtonIsCentredAndTwoButtonsGetTheirLayoutBack) {
    LoadMenu();
    // Read before the first dialog, because the one-button layout moves the left anchor.
    const float left = YesBackground().leftAnchor->absolute;
    const float right = YesBackground().rightAnchor->absolute;
    std::vector<bool> answers;
    Dialog::Create("T", "M")->OnComplete.Add([&answers](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(Gui().dialogYes->text(), "OK");
    EXPECT_FALSE(NoShown());
    // Mirrors the right edge about the centre: a right anchor of 100 puts the left one at -101.
    EXPECT_FLOAT_EQ(YesBackground().leftAnchor->absolute, -right - 1);
    EXPECT_FLOAT_EQ(YesBackground().rightAnchor->absolute, right);
    EXPECT_TRUE(Gui().IsBlurEnabled() || !Gui().blurGUI);
    Dialog::OnDialogDone();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Gui().IsPanelDialog());

    Dialog::Create("T", "M", "yes", "no");
    EXPECT_TRUE(NoShown());
    EXPECT_FLOAT_EQ(YesBackground().leftAnchor->absolute, left);
    EXPECT_FLOAT_EQ(YesBackground().rightAnchor->absolute, right);
    EXPECT_EQ(Gui().dialogNo->text(), "no");
    Dialog::OnDialogCancel();
}

TEST_F(DialogTest, AnAnswerGoesOnceToTheLatestCallerAndAReplacedOneHearsNo) {
    LoadMenu();
    std::vector<int> heard;
    // The digit tells which dialog was answered and the sign tells yes from no, so one list shows
    // both the order and the receiver.
    Dialog::Create("A", "a", "y", "n")->OnComplete.Add([&heard](bool yes) { heard.push_back(yes ? 1 : -1); });
    Dialog::Create("B", "b", "y", "n")->OnComplete.Add([&heard](bool yes) { heard.push_back(yes ? 2 : -2); });
    Dialog::OnDialogDone();
    Dialog::OnDialogDone();  // a double tap: the dialog is closed
    EXPECT_EQ(heard, (std::vector<int>{-1, 2}));

    // A handler that opens the next dialog keeps it open.
    Dialog::Create("C", "c")->OnComplete.Add([](bool) { Dialog::Create("D", "d"); });
    // Closing C must not take D down with it, although D is opened while C's answer is still being
    // handed out.
    Dialog::OnDialogDone();
    EXPECT_TRUE(Gui().IsPanelDialog());
    EXPECT_EQ(Gui().dialogTitle->text(), "D");
    Dialog::OnDialogDone();
}

TEST_F(DialogTest, TheWaitClockEmptiesInAHundredAndTwentyFramesThenRefillsInvertedUntilHidden) {
    LoadMenu();
    GUIWait& wait = *Gui().guiWait;
    Gui().OpenPanelWait();
    EXPECT_EQ(Gui().GetActivePanelName(), "Waiting");
    EXPECT_FLOAT_EQ(wait.clock->fillAmount(), 1.0f);
    StepFrames(120);
    EXPECT_NEAR(wait.clock->fillAmount(), 0.0f, 0.02f);
    StepFrames(2);
    EXPECT_TRUE(wait.clock->invert());
    // The clock moves 1/120 a frame, so with the two frames above it stands near 62 / 120 = 0.52,
    // within the tolerance.
    StepFrames(60);
    EXPECT_NEAR(wait.clock->fillAmount(), 0.5f, 0.03f);
    Gui().SetAllPanelsActiveIf(false);
    const float stopped = wait.clock->fillAmount();
    StepFrames(10);
    EXPECT_FLOAT_EQ(wait.clock->fillAmount(), stopped);
    EXPECT_FALSE(Gui().IsPanelWait());
}

}  // namespace
