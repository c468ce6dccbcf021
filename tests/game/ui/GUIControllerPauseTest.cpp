/*
 * Drives the real game scene through pausing, the count-down after a pause, the consumables panel
 * and the save-me panel, and reads the results from the GUIController's panels and the race state.
 * PauseTest supplies the shared steps, and the save-me suites derive from it to run tables of
 * cases. Tests that depend on saved data write it through GameData before LoadMenu, then start a
 * race and step simulated time to the moment they check. The moments are picked on either side of
 * a deadline, so a change in timing shows up as a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class PauseTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static bool Paused() { return Race().pause; }
    static bool CountDownSoundPlaying() { return SoundManager::Instance()->GetAudioWithName("CountDown")->IsPlaying(); }
    // A failed ASSERT in here leaves this helper and not the calling test, which then carries on
    // with its own checks.
    void StartAndPause() {
        LoadMenu();
        StartRace();
        Gui().Pause();
        ASSERT_TRUE(Gui().IsPanelPause());
        ASSERT_TRUE(Paused());
    }
    // The count-down digit as the toolkit draws it: in its root's draw order, at its world scale.
    static float DrawnScale(const char* digit) {
        engine::Transform* label = Gui().countDownAnim->transform()->Find(digit);
        // Zero stands for not drawn at all, so callers can compare a hidden digit with exactly 0.
        if (!label || !label->gameObject()->activeInHierarchy()) return 0.0f;
        auto* widget = label->gameObject()->GetComponent<engine::UILabel>();
        auto* root = label->gameObject()->GetComponentInParent<engine::UIRoot>();
        const std::vector<engine::UIWidget*> drawn = root->DrawOrder();
        // An active label can still be invisible: it may be missing from the root's draw order or
        // be fully transparent. Both count as not drawn.
        if (std::find(drawn.begin(), drawn.end(), widget) == drawn.end() || widget->color().a <= 0.0f) return 0.0f;
        // Dividing by the root's own scale leaves the digit's size relative to the UI, whatever
        // scale the root has. The smaller axis is returned so that a digit squashed in one
        // direction does not pass as full size.
        const glm::vec3 world = label->lossyScale() / root->transform()->lossyScale();
        return std::min(world.x, world.y);
    }
};

TEST_F(PauseTest, TheCountDownShowsThreeTwoOneASecondEachAndTheRaceGoesOnAt3Point8) {
    StartAndPause();
    Gui().Resume(3.0f);
    const float resumed = engine::Time::time();
    EXPECT_TRUE(Gui().IsPanelPlay());
    EXPECT_TRUE(CountDownSoundPlaying());
    // The samples fall at 0.5, 1.5 and 2.5 s, in the middle of each digit's second, well away from
    // the changes between digits.
    StepSeconds(0.5);
    EXPECT_NEAR(DrawnScale("Three"), 1.0f, 0.05f);
    EXPECT_EQ(DrawnScale("Two"), 0.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(DrawnScale("Two"), 1.0f, 0.05f);
    EXPECT_EQ(DrawnScale("Three"), 0.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(DrawnScale("One"), 1.0f, 0.05f);

    // Paused until the first refresh at or after 3.8 s, running from that one on.
    while (engine::Time::time() - resumed < 3.8f - 1e-4f) {
        ASSERT_TRUE(Paused()) << "at " << engine::Time::time() - resumed << " s";
        StepFrames(1);
    }
    if (Paused()) StepFrames(1);  // the frame fell a hair below 3.8 s in float time
    EXPECT_FALSE(Paused());
    // Upper bound for the resume: one 60 Hz frame past 3.8 s, plus a small allowance for float
    // error.
    EXPECT_LT(engine::Time::time() - resumed, 3.8f + 1.0f / 60.0f + 1e-4f);
    EXPECT_FALSE(Gui().IsResuming());
    EXPECT_FALSE(Gui().IsCountDownEnabled());
}

TEST_F(PauseTest, PausingDuringTheCountDownAbortsItAndTheNextResumeCountsTheWholeTimeAgain) {
    StartAndPause();
    Gui().Resume(3.0f);
    StepSeconds(2.0);
    // Pausing 2 s into the count must undo all that Resume started: the digits, the sound and the
    // pending resume.
    Gui().Pause();
    EXPECT_FALSE(Gui().IsCountDownEnabled());
    EXPECT_FALSE(CountDownSoundPlaying());
    EXPECT_FALSE(Gui().IsResuming());
    EXPECT_TRUE(Gui().IsPanelPause());

    Gui().Resume(3.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(DrawnScale("Three"), 1.0f, 0.05f);  // from the start again
    // Now 3.7 s into the second count, just short of 3.8 s. Had the 2 s of the aborted count been
    // carried over, the race would already be running. The next 0.2 s reach 3.9 s.
    StepSeconds(3.2);
    EXPECT_TRUE(Paused());
    StepSeconds(0.2);
    EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, ThePausePanelsElementsGrowFromNothing) {
    LoadMenu();
    StartRace();
    Gui().Pause();
    // Widgets and bare transforms share one list because both are Components, and the checks need
    // just their transform and game object.
    std::vector<engine::Component*> elements{Gui().missionTitleTextGP, Gui().missionTitleText2GP, Gui().titleDM2Text,
                                             Gui().timeDM2, Gui().symbolDM2Label1->transform()->parent()};
    for (engine::UISprite* card : Gui().backMissionGP) elements.push_back(card);
    for (engine::Transform* child : Gui().progressBarMissionsGP->transform()->children()) elements.push_back(child);
    // No frame has been stepped since Pause, so Pause itself must have set the scale to zero and
    // started the tween. Otherwise the panel would flash at full size for a frame.
    for (engine::Component* element : elements) {
        EXPECT_EQ(element->transform()->localScale().x, 0.0f) << element->gameObject()->name;
        EXPECT_TRUE(element->gameObject()->GetComponent<engine::TweenScale>()->enabled()) << element->gameObject()->name;
    }
    StepSeconds(0.5);
    for (engine::Component* element : elements)
        EXPECT_FLOAT_EQ(element->transform()->localScale().x, 1.0f) << element->gameObject()->name;
}

TEST_F(PauseTest, ClosingTheConsumablesPanelResumesAtOnce) {
    LoadMenu();
    StartRace();
    // Unlike Pause followed by Resume(3.0f), closing this panel goes back to the race with no
    // count-down, so the race runs again before any frame is stepped.
    Gui().OpenPanelConsumibles();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Gui().pauseBttEnabled);
    Gui().ClosePanelConsumibles();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Gui().IsResuming());
    EXPECT_FALSE(Gui().IsCountDownEnabled());
    EXPECT_TRUE(Gui().pauseBttEnabled);
}

struct SaveMeLayoutCase {
    const char* name;
    bool usedSaveMe;
    int saveMeCount;
    bool freeText;        // the price reads the free-offer text
    const char* cost;     // else this
    bool video;
    float left, right;    // the bucks group's anchors
};

class SaveMeLayoutTest : public PauseTest, public ::testing::WithParamInterface<SaveMeLayoutCase> {};

TEST_P(SaveMeLayoutTest, TheFirstOfferEverIsFreeAndCentredLaterOnesCostAndOfferTheVideo) {
    const SaveMeLayoutCase& c = GetParam();
    GameData::SaveUsedSaveMe(c.usedSaveMe);
    GameData::SaveBill(5);
    LoadMenu();
    StartRace();
    Run().saveMeUsed = c.usedSaveMe;
    Race().saveMeCount = c.saveMeCount;
    Race().bill = 3;
    KillPlayer();
    // The save-me panel has to be up within 2.1 s of the crash.
    StepSeconds(2.1);
    ASSERT_TRUE(Gui().IsPanelSaveMe());
    EXPECT_FALSE(Gui().IsPanelPlay());
    // The total joins the saved bills and those picked up in this race: 5 + 3 = 8.
    EXPECT_EQ(Gui().saveMeTotalBills->text(), "8");
    EXPECT_EQ(Gui().saveMeCostBills->text(), c.freeText ? Missions::TermText("TEXTOS/TEXTO_102") : c.cost);
    EXPECT_EQ(Gui().saveMeVideo->activeSelf(), c.video);
    // Anchors of 0.25 and 0.75 centre the group. With the video offered they become 0.01 and 0.5,
    // which keeps the group in the left half.
    EXPECT_FLOAT_EQ(Gui().saveMeBucksButtons->leftAnchor->relative, c.left);
    EXPECT_FLOAT_EQ(Gui().saveMeBucksButtons->rightAnchor->relative, c.right);
    // With no absolute offset, the relative anchor alone decides where the left edge lies.
    EXPECT_EQ(Gui().saveMeBucksButtons->leftAnchor->absolute, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveMeLayoutTest,
                         ::testing::Values(SaveMeLayoutCase{"FirstEver", false, 0, true, "", false, 0.25f, 0.75f},
                                           SaveMeLayoutCase{"LaterSecondOfTheRun", true, 1, false, "2", true, 0.01f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordLineCase {
    const char* name;
    float distance;
    bool shown;
};

class SaveMeRecordLineTest : public PauseTest, public ::testing::WithParamInterface<RecordLineCase> {};

TEST_P(SaveMeRecordLineTest, TheRecordLineShowsOnlyAboveTheBest) {
    GameData::SaveHighScore(300);
    LoadMenu();
    StartRace();
    Race().distance = GetParam().distance;
    // Opened directly, without a crash, so the distance set above is exactly what the panel
    // compares with the best.
    Gui().SaveMeOn(3.0f);
    EXPECT_EQ(Gui().saveMeHighscore->gameObject()->activeSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(Gui().saveMeHighscore->text(),
                  Missions::TermText("TEXTOS/TEXTO_52") + "\n" + Missions::TermText("TEXTOS/TEXTO_53"));
    }
}

// A tie at 300.0 does not count as a record, while 300.5 does, so the comparison must keep the
// fraction: cut down to 300 it would look like a tie.
INSTANTIATE_TEST_SUITE_P(Cases, SaveMeRecordLineTest,
                         ::testing::Values(RecordLineCase{"Above", 300.5f, true}, RecordLineCase{"AtTheBest", 300.0f, false},
                                           RecordLineCase{"Below", 120.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pause panel lists the score-multiplier group, so it is titled as that group's own page is.
TEST_F(PauseTest, ThePausePanelsMissionTitlesReadTheGroupsTitleAndHintInTheCurrentLanguage) {
    struct Row {
        const char* language;
        const char* title;
        const char* hint;
    };
    const Row rows[] = {
        {"English", "MISSIONS", "Complete all three to raise your score multiplier"},
        {"Spanish", "MISIONES", "Completa las tres para subir tu multiplicador"},
    };
    // The language is kept outside the scene, so it is noted here and put back at the end for the
    // tests that follow.
    const std::string before = engine::LocalizationManager::CurrentLanguage();
    StartAndPause();
    for (const Row& row : rows) {
        // The panel stays open while the language changes, so its labels must follow the switch at
        // once, without being reopened and without a frame in between.
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage(row.language));
        EXPECT_EQ(Gui().missionTitleTextGP->text(), row.title) << row.language;
        EXPECT_EQ(Gui().missionTitleText2GP->text(), row.hint) << row.language;
    }
    engine::LocalizationManager::SetCurrentLanguage(before);
}

}  // namespace
