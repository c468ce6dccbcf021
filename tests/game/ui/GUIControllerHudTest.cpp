/*
 * Checks what the race HUD draws over time: the gain pop-up, the blinking multiplier, the
 * consumables button and the trip home. A fixture loads the game scene, the tests call the
 * GUIController singleton or change race state, and then they step simulated frames and read the
 * widgets back. Timing checks leave about a frame and a half of slack, because widgets change only
 * on a refresh. Most tests first go through StartRaceAtLevelOne, which pins the score level so the
 * label texts are known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/Missions.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class HudTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static engine::UILabel& PopUp() { return *Gui().textAdd; }
    static bool PopUpShown() { return PopUp().gameObject()->activeSelf(); }
    // Compares red, green and blue only; the pop-up's alpha changes as it fades, so alpha is
    // checked on its own.
    static bool SameColour(const glm::vec4& a, const glm::vec4& b) {
        return glm::all(glm::lessThan(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(1e-3f)));
    }
    void StartRaceAtLevelOne() {
        LoadMenu();
        StartRace();
        // Set after the race has started, so the multiplier label reads X1 before any bonus.
        Missions::Instance()->scoreMultiply = 1;
    }
};

TEST_F(HudTest, AScoreGainCutShortByACoinGainEndsHalfASecondLaterThenTheCoinTextShowsInItsColour) {
    StartRaceAtLevelOne();
    Gui().TextAdd("+100", false);
    const float started = engine::Time::time();
    EXPECT_TRUE(PopUpShown());
    EXPECT_EQ(PopUp().text(), "+100");
    EXPECT_TRUE(SameColour(PopUp().color(), Gui().scoreAddColor));
    StepSeconds(0.3);
    Gui().TextAdd("+5", true);
    const float cut = engine::Time::time();
    // The cut rewrites the running gain's total length: 0.3 s already shown plus 0.5 s gives about
    // 0.8 s.
    EXPECT_FLOAT_EQ(Gui().scCountDown, (cut - started) + 0.5f);
    EXPECT_EQ(PopUp().text(), "+100");  // the running one goes on, the coin gain waits

    // Once (elapsed + 0.5) / 2.5 s have passed, it fades by 0.1 a refresh.
    const float fadeFrom = started + Gui().scCountDown / 2.5f;
    while (engine::Time::time() <= fadeFrom + 1.0f / 60.0f) StepFrames(1);
    // With a length of 0.8 s the fade begins 0.32 s after the start, just past the cut. The loop
    // goes one frame beyond that, so both alpha readings fall inside the fade.
    const float before = PopUp().alpha();
    StepFrames(1);
    EXPECT_NEAR(before - PopUp().alpha(), 0.1f, 1e-4f);

    while (Gui().textAdding && engine::Time::time() < cut + 1.0f) StepFrames(1);
    EXPECT_NEAR(engine::Time::time() - cut, 0.5f, 1.5f / 60.0f);
    EXPECT_EQ(PopUp().text(), "");
    EXPECT_TRUE(PopUpShown());
    // The handover takes separate refreshes: text emptied but still shown, then hidden, then shown
    // again with the waiting gain at its full starting alpha.
    StepFrames(1);
    EXPECT_FALSE(PopUpShown());
    StepFrames(1);
    EXPECT_TRUE(PopUpShown());
    EXPECT_EQ(PopUp().text(), "+5");
    EXPECT_TRUE(SameColour(PopUp().color(), Gui().coinsAddColor));
    EXPECT_FLOAT_EQ(PopUp().alpha(), Gui().textAddAlpha);
}

TEST_F(HudTest, ThreeGainsInARowShowOnlyTheFirstAndTheLast) {
    StartRaceAtLevelOne();
    Gui().TextAdd("+10", false);
    StepFrames(1);
    // Only one gain can wait: "+30" takes the place of "+20" before the first pop-up has ended.
    Gui().TextAdd("+20", false);
    StepFrames(1);
    Gui().TextAdd("+30", false);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 180; ++frame) {
        const std::string text = PopUpShown() ? PopUp().text() : std::string();
        // Records a text only when it differs from the last one, so the 180 frames shrink to the
        // order in which gains appeared.
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        StepFrames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+10", "+30"}));
}

TEST_F(HudTest, TheScoreMultiplierBlinksYellowAndWhiteEveryFifthOfASecondWhileItRuns) {
    StartRaceAtLevelOne();
    Controller* car = Run().GetPlayerController();
    Gui().ShowScoreReward();
    EXPECT_EQ(Gui().x2score->text(), "X1");
    car->isMultiply = true;
    Race().multiplyValue = 2;
    Gui().StartScoreX2();
    EXPECT_EQ(Gui().x2score->text(), "X2");
    const glm::vec4 white{1.0f};
    EXPECT_EQ(Gui().x2score->color(), white);

    std::vector<float> changes;
    glm::vec4 last = Gui().x2score->color();
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        if (Gui().x2score->color() != last) {
            changes.push_back(engine::Time::time());
            // Exactly one of the old and new colours must be white, whichever of the two came
            // first.
            EXPECT_EQ(last == white, Gui().x2score->color() != white) << "alternates with white";
            last = Gui().x2score->color();
        }
    }
    // Gaps of at most about 0.217 s fit four changes into the 60 frames, which is one second.
    ASSERT_GE(changes.size(), 4u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // A change comes at the first refresh after 0.2 s, so a gap is longer than 0.2 s but by no
        // more than about a frame.
        EXPECT_GT(changes[i] - changes[i - 1], 0.2f);
        EXPECT_LT(changes[i] - changes[i - 1], 0.2f + 1.5f / 60.0f);
    }
    car->isMultiply = false;
    Gui().EndScoreX2();
    EXPECT_EQ(Gui().x2score->text(), "X1");
    const glm::vec4 stays = Gui().x2score->color();
    StepSeconds(0.5);
    EXPECT_EQ(Gui().x2score->color(), stays);  // no blinking once it ended
}

TEST_F(HudTest, TheConsumablesButtonGoesAfterFiveSecondsEvenWhilePaused) {
    StartRaceAtLevelOne();
    Gui().ShowConsumiblesBtt();
    Race().Pause();
    // The pause takes up 4.9 of the five seconds. The 0.2 s after resuming passes the limit only
    // if the countdown also ran during the pause.
    StepSeconds(4.9);
    ASSERT_TRUE(Gui().IsShowingConsumiblesBtt());
    EXPECT_FALSE(Gui().showConsumiblesBtt->enabled());
    EXPECT_EQ(Gui().showConsumiblesBtt->defaultColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    Race().Resume();
    StepFrames(1);
    EXPECT_TRUE(Gui().showConsumiblesBtt->enabled());
    EXPECT_EQ(Gui().showConsumiblesBtt->defaultColor(), glm::vec4(1.0f));
    StepSeconds(0.2);
    EXPECT_FALSE(Gui().IsShowingConsumiblesBtt());
}

// The button's tint follows the pause (white while racing): its face keeps its own colour so
// the white caption reads on it.
TEST_F(HudTest, TheConsumablesButtonsCaptionStandsOutFromItsFaceRunningAndPaused) {
    StartRaceAtLevelOne();
    Gui().ShowConsumiblesBtt();
    const auto* face = Gui().showConsumiblesBtt->gameObject()->GetComponent<engine::UISprite>();
    ASSERT_NE(face, nullptr);
    const glm::vec4 faceColour = face->color();
    for (const bool paused : {false, true, false}) {
        if (paused) Race().Pause();
        else Race().Resume();
        StepFrames(2);
        const glm::vec4 caption = Gui().showConsumiblesLabel->color();
        EXPECT_TRUE(SameColour(face->color(), faceColour)) << "paused " << paused;
        // Distance between the two colours in RGB, where black to white is about 1.73.
        EXPECT_GT(glm::length(glm::vec3(caption) - glm::vec3(face->color())), 0.5f) << "paused " << paused;
    }
}

TEST_F(HudTest, TheConsumablesButtonGoesAtTheRefreshAfterTheLifeRunsOut) {
    StartRaceAtLevelOne();
    Gui().ShowConsumiblesBtt();
    StepFrames(2);
    // Proves the button was up, so its absence after the death means something.
    ASSERT_TRUE(Gui().IsShowingConsumiblesBtt());
    KillPlayer();
    StepFrames(1);
    EXPECT_FALSE(Gui().IsShowingConsumiblesBtt());
}

TEST_F(HudTest, GoingHomeWithTwelveRunBucksLogsThemAndSavesNone) {
    GameData::SaveBill(5);
    StartRaceAtLevelOne();
    Race().bill = 12;
    // Capturing starts before Home, which is the call expected to log the event.
    testing_support::LogCapture log;
    Gui().Home();
    EXPECT_EQ(GameData::LoadBill(), 5);
    EXPECT_TRUE(Gui().IsPanelIni());
    const std::vector<testing_support::AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    // The event carries the run's 12 bucks in its second field and the unchanged balance of 5 in
    // its third.
    EXPECT_NE(std::find(events.begin(), events.end(),
                        testing_support::AnalyticsEvent{"BucksBalanceChange", "Gameplay-12", "5"}),
              events.end());
    EXPECT_EQ(Gui().totalBills.front()->text(), "5");
}

}  // namespace
