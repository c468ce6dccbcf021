/*
 * Runs the menu scene with a held wall clock, real time moved by hand and preferences on a
 * temporary file, and checks when the rating prompt appears, what its answers lead to and which
 * analytics events they log. In a typical test, Launch brings up the home panel, Wait or
 * Clock::Advance passes the time the prompt's state depends on, an event is raised, and RunFor
 * supplies calm frames. Shown and _currentState then tell the outcome. What the prompt remembers
 * from one launch to the next goes through the preferences file, so the order of Save and Launch
 * matters.
 */
#include "game/meta/RateMePanel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/ShopBannerController.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Clock;
using engine::PlayerPrefs;
using engine::Time;
using State = RateMePanel::RateMeState;
using testing_support::AnalyticsEvent;

constexpr std::int64_t kHour = Clock::TicksPerHour;
// 2026-06-01T10:00:00Z, the first launch.
constexpr std::int64_t kFirstLaunch = Clock::UnixEpochTicks + 1'780'308'000LL * Clock::TicksPerSecond;

// The game over preferences on a file, launched again as a process would be: the unflushed
// preferences are lost, real time since start begins at 0 again, the wall clock runs on.
class RateMePanelTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Clock::SetFixed(kFirstLaunch);
        PlayerPrefs::Open(prefsFile_);
        plugin_ = engine::ServicesPlugin::Create(engine::PluginOptions{}, dir_.path());
    }
    // Clock, real time and preferences are static state shared by the whole process; left held,
    // they would carry this test's time into the next one. The preferences are abandoned while
    // dir_, which holds their file, still exists.
    void TearDown() override {
        plugin_.reset();
        PlayerPrefs::AbandonForTests();
        GameSceneFixture::TearDown();
        Clock::UseSystem();
        Time::UseSystemRealtime();
    }

    // A launch at the clock's current time, to the home panel.
    void Launch() {
        // The first launch keeps the preferences SetUp opened, so values set beforehand are still
        // there. Later launches drop what was not saved and read the file again, so a test that
        // changes preferences between launches has to call Save.
        if (launched_) {
            PlayerPrefs::AbandonForTests();
            PlayerPrefs::Open(prefsFile_);
        }
        launched_ = true;
        Time::SetRealtimeForTests(0.0);
        LoadMenu();
        StepFrames(2);
    }
    static RateMePanel& Prompt() {
        RateMePanel* prompt = engine::GameObject::Find("RateMe")->GetComponent<RateMePanel>();
        return *prompt;
    }
    static bool Shown() { return GUIController::Instance()->IsPanelRateMe(); }
    // Real time passes by `seconds`, a frame at a time.
    void RunFor(double seconds) {
        // Steps of 0.1 s: RunFor(0.5) makes five frames. Rounding can add one, since ten additions
        // of 0.1 stay just under 1.0 and RunFor(1.0) makes eleven.
        for (double t = 0.0; t < seconds; t += 0.1) {
            Time::AdvanceRealtime(0.1);
            StepFrames(1);
        }
    }
    // A long stretch of real time at once.
    void Wait(double seconds) {
        // Passes a limit cheaply: Wait(300.0) costs two frames where RunFor would take about 3000.
        Time::AdvanceRealtime(seconds);
        StepFrames(2);
    }
    static void BoxOpened() { GUIController::Instance()->OnPlayerOpenedBox(); }
    // Two launches within the first day, the first-day wait over.
    void ReadyOnTheFirstDay() {
        // The second launch is what leads out of the first-day state; with a single launch even
        // 900 s are not enough. At 239 s an event still comes too early, at 240 s the panel is
        // ready. The hour between the launches also ends up in the analytics label.
        Launch();
        Clock::Advance(kHour);
        Launch();
        Wait(240.0);
        ASSERT_EQ(Prompt()._currentState, State::PREPARESHOWING);
    }
    void EventAndCalm() {
        BoxOpened();
        RunFor(0.5);
    }

    // Declared before prefsFile_, whose initializer reads its path, and so destroyed after it and
    // after plugin_.
    testing_support::TempDir dir_;
    const std::filesystem::path prefsFile_ = dir_.path() / "prefs.sqlite";
    std::unique_ptr<engine::ServicesPlugin> plugin_;
    bool launched_ = false;
};

TEST_F(RateMePanelTest, TheFirstLaunchNeverAsksWithinItsFirstDay) {
    Launch();
    EXPECT_EQ(Prompt()._currentState, State::FIRSTDAY);
    // Three rounds go well past the 240 s limit and each brings an event, yet the prompt stays
    // away, as this is still session 1 and the wall clock has not moved.
    for (int i = 0; i < 3; ++i) {
        Wait(300.0);
        EventAndCalm();
    }
    EXPECT_FALSE(Shown());
    EXPECT_EQ(PlayerPrefs::GetInt(RateMePanel::NumSessionsKey), 1);
}

TEST_F(RateMePanelTest, ASecondLaunchAsksAfter240sAnEventAndAMomentOfCalm) {
    Launch();
    Clock::Advance(23 * kHour);
    Launch();
    // One second short of the limit. RunFor(1.5) then crosses 240 s and the state changes, so the
    // five seconds without a prompt show that the early event was not kept.
    Wait(239.0);
    BoxOpened();  // too early: forgotten
    RunFor(1.5);
    ASSERT_EQ(Prompt()._currentState, State::PREPARESHOWING);
    RunFor(5.0);
    EXPECT_FALSE(Shown());

    BoxOpened();  // the home panel has been calm all along
    // Two frames are enough here because calm from before the event counts too; an event that
    // finds the panel calm for long enough needs no further half second.
    StepFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(PlayerPrefs::GetInt(RateMePanel::NumberTimesPopUpShownKey), 1);
}

TEST_F(RateMePanelTest, OnlyAHighScoreOfAtLeast15000IsAnEvent) {
    ReadyOnTheFirstDay();
    // The raised event carries no score, so the value is saved first for the panel to judge.
    GameData::SaveHighScore(14999);
    GameData::OnNewHighScoreAchieved.Raise();
    RunFor(1.0);
    EXPECT_FALSE(Shown());
    GameData::SaveHighScore(15000);
    GameData::OnNewHighScoreAchieved.Raise();
    RunFor(1.0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Prompt()._analyticsLabel, "NewHighScore");
}

TEST_F(RateMePanelTest, APurchaseIsAnEventAndRemembered) {
    ReadyOnTheFirstDay();
    AppEventHandler::Instance()->OnPlayerMadeAPurchase.Raise();
    RunFor(1.0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(PlayerPrefs::GetInt(RateMePanel::PurchaseMadeKey), 1);
}

TEST_F(RateMePanelTest, TheNewsTheRewardOrTheOfferBannerBreakTheCalmWhichStartsAgain) {
    ReadyOnTheFirstDay();
    GUIController& gui = *GUIController::Instance();
    engine::GameObject* bannerPanel = Prompt().shopBannerController->panel;
    const struct {
        const char* what;
        engine::GameObject* panel;
    } breaks[] = {{"news", gui.panelNews}, {"reward", gui.panelReward}, {"offer banner", bannerPanel}};
    // The event comes once and has to outlast all three breaks. Were calm added up instead of
    // restarted, 0.2 s before the first break and 0.2 s after each would make 0.6 s after the
    // second, and the prompt would show too soon.
    BoxOpened();
    RunFor(0.2);
    for (const auto& b : breaks) {
        ASSERT_NE(b.panel, nullptr) << b.what;
        b.panel->SetActive(true);
        RunFor(1.0);
        EXPECT_FALSE(Shown()) << "not calm while the " << b.what << " is open";
        b.panel->SetActive(false);
        RunFor(0.2);
        EXPECT_FALSE(Shown()) << "after the " << b.what << " the calm period starts again from zero";
    }
    RunFor(0.3);
    EXPECT_TRUE(Shown());
}

TEST_F(RateMePanelTest, APostponingAnswerWaits48HoursAndANewEvent) {
    struct Case {
        const char* action;
        void (RateMePanel::*answer)();
    };
    for (const Case& c : {Case{"Yes_No", &RateMePanel::CloseRatingPanel}, Case{"No_Yes", &RateMePanel::Feedback},
                          Case{"No_No", &RateMePanel::CloseFeedbackPanel}}) {
        SCOPED_TRACE(c.action);
        // From the second case on, launched_ is true and Launch reopens the file, so the deletion
        // must be saved or the previous case's answer would come back.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Clock::SetFixed(kFirstLaunch);
        ReadyOnTheFirstDay();
        EventAndCalm();
        ASSERT_TRUE(Shown());
        testing_support::LogCapture log;
        (Prompt().*c.answer)();
        StepFrames(2);
        EXPECT_EQ(Prompt()._currentState, State::POSTPONED);
        StepSeconds(0.5);
        EXPECT_TRUE(Shown());
        StepSeconds(0.2);
        EXPECT_FALSE(Shown()) << "hidden 0.6 s after the answer";
        const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
        ASSERT_FALSE(events.empty());
        // The label reads as the box event, the first showing, and one hour since the first play,
        // which is the hour ReadyOnTheFirstDay puts between its launches.
        EXPECT_EQ(events.back(), (AnalyticsEvent{"PopUpRating", c.action, "MagicBox_1_1"}));

        // One second short of 48 hours, the relaunch still finds the postponement and the event
        // does not count. The last second passes on the wall clock alone, and one frame later the
        // panel is ready without the 240 s wait, as this launch has run for about half a second.
        Clock::Advance(48 * kHour - Clock::TicksPerSecond);
        Launch();
        EventAndCalm();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Prompt()._currentState, State::POSTPONED);
        Clock::Advance(Clock::TicksPerSecond);
        StepFrames(1);
        EXPECT_EQ(Prompt()._currentState, State::PREPARESHOWING);
        RunFor(1.0);
        EXPECT_FALSE(Shown()) << "an event before the wait was over is forgotten";
        EventAndCalm();
        EXPECT_TRUE(Shown());
        launched_ = true;
    }
}

TEST_F(RateMePanelTest, RatingOpensTheStorePageAndNeverAsksAgain) {
    engine::Application::SetHasWindow(true);
    std::vector<std::string> opened;
    engine::Application::SetUrlOpenerForTests([&opened](const std::string& url) { opened.push_back(url); });
    ReadyOnTheFirstDay();
    EventAndCalm();
    ASSERT_TRUE(Shown());
    Prompt().Rate();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.brackenvolt.example/store/apps/details?id=com.tq.marrowfen"}));
    StepFrames(2);
    EXPECT_EQ(Prompt()._currentState, State::COMPLETED);

    // Far past the 48 hours of a postponement, with the 240 s over and an event raised, so the
    // completed state read back from the file is what keeps the prompt closed.
    Clock::Advance(500 * kHour);
    Launch();
    Wait(300.0);
    EventAndCalm();
    EXPECT_EQ(Prompt()._currentState, State::COMPLETED);
    EXPECT_FALSE(Shown());
}

TEST_F(RateMePanelTest, TheLabelJoinsTheEventTheShowingAndTheHoursComponent) {
    // Two showings behind, the first play 26 hours ago.
    PlayerPrefs::SetString(RateMePanel::FirstPlayDateKey, Clock::DateTimeText(Clock::LocalNowTicks() - 26 * kHour));
    // At 49 hours the 48-hour postponement is just over, so the event counts right after Launch,
    // without the 240 s wait.
    PlayerPrefs::SetString(RateMePanel::LastShownKey, Clock::DateTimeText(Clock::LocalNowTicks() - 49 * kHour));
    PlayerPrefs::SetInt(RateMePanel::PostponedKey, 1);
    PlayerPrefs::SetInt(RateMePanel::NumberTimesPopUpShownKey, 2);
    PlayerPrefs::Save();
    Launch();
    EventAndCalm();
    ASSERT_TRUE(Shown());
    // Capture starts once the prompt is up, so the whole list can be compared with the answer's
    // single event. Two earlier showings make this the third, and 26 hours are one day and 2
    // hours, of which the label keeps the 2.
    testing_support::LogCapture log;
    Prompt().CloseRatingPanel();
    EXPECT_EQ(testing_support::AnalyticsEventsIn(log),
              (std::vector<AnalyticsEvent>{{"PopUpRating", "Yes_No", "MagicBox_3_2"}}));
}

TEST_F(RateMePanelTest, SavedDatesReadTheSameUnderAnotherLocaleAndGarbageIsTheSmallestDate) {
    Launch();
    const std::string saved = PlayerPrefs::GetString(RateMePanel::FirstPlayDateKey);
    EXPECT_EQ(saved, Clock::DateTimeText(Clock::LocalNowTicks()));
    // A later setlocale call may overwrite the string this one returns, so the name is copied
    // before the locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C.UTF-8");
    Clock::Advance(kHour);
    Launch();
    // The launches are an hour apart, so a date written anew would differ. The test calls no Save
    // here; the first launch must have flushed the date itself.
    EXPECT_EQ(Prompt()._firstPlayDate, Clock::ParseDateTimeText(saved));
    EXPECT_EQ(Prompt()._currentState, State::FIRSTDAY);
    std::setlocale(LC_ALL, previous.c_str());

    PlayerPrefs::SetString(RateMePanel::FirstPlayDateKey, "27/12/2026 04:00:00");
    PlayerPrefs::Save();
    Launch();
    EXPECT_EQ(Prompt()._firstPlayDate, 0);
    EXPECT_EQ(Prompt()._currentState, State::PREPARESHOWING) << "the first day is long over";
}

TEST_F(RateMePanelTest, TheSettingsButtonReportsWhetherAPurchaseWasMade) {
    Launch();
    testing_support::LogCapture log;
    Prompt().RateFromSettings();
    // Neither Save nor a launch is needed, as the purchase is looked up at the press.
    PlayerPrefs::SetInt(RateMePanel::PurchaseMadeKey, 1);
    Prompt().RateFromSettings();
    const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].category, "RatingButton");
    EXPECT_EQ(events[0].label, "No");
    EXPECT_EQ(events[1].label, "Yes");
    EXPECT_FALSE(Shown());
}

TEST_F(RateMePanelTest, TheOptionsRateButtonOpensTheStorePageAndReportsTheRating) {
    engine::Application::SetHasWindow(true);
    std::vector<std::string> opened;
    engine::Application::SetUrlOpenerForTests([&opened](const std::string& url) { opened.push_back(url); });
    Launch();
    GUIController::Instance()->OpenPanelOptions();
    StepFrames(2);
    engine::UIButton& rate = *GUIController::Instance()->rateUsOptions->GetComponent<engine::UIButton>();
    testing_support::LogCapture log;
    // Raising the button's own onClick goes through the handler bound to it, where a direct call
    // on the panel would leave that link untested.
    rate.onClick.Raise(rate.gameObject());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.brackenvolt.example/store/apps/details?id=com.tq.marrowfen"}));
    const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, "RatingButton");
    EXPECT_FALSE(Shown()) << "the prompt itself stays closed";
}

// The question and the answers are drawn over their panel's own backdrop, not under it.
TEST_F(RateMePanelTest, EachPromptPanelDrawsItsTextsAndButtonsAboveItsBackdrop) {
    Launch();
    for (engine::GameObject* panel : {Prompt().MainPanel, Prompt().RatingPanel, Prompt().FeedbackPanel}) {
        const int backdrop = panel->GetComponent<engine::UIWidget>()->depth();
        int above = 0;
        // The list holds the panel's own widget too, which is the backdrop and is skipped. An
        // empty list would pass the depth check unnoticed, hence the count: one question plus two
        // buttons of two widgets each makes 5.
        for (const engine::UIWidget* widget : panel->GetComponentsInChildren<engine::UIWidget>(true)) {
            if (widget->gameObject() == panel) continue;
            EXPECT_GT(widget->depth(), backdrop) << panel->name << "/" << widget->gameObject()->name;
            ++above;
        }
        EXPECT_EQ(above, 5) << panel->name << ": the question and two buttons with their labels";
    }
}

}  // namespace
