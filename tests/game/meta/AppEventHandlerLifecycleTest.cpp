/*
 * Drives the application event hub inside a loaded menu scene and checks what it leaves in
 * GameData, PlayerPrefs, the GUI and the log. A sign-in test first stores the saved state, opens
 * the in-process services plug-in if it needs answers, and only then calls LoadMenu, because the
 * hub asks for sign-in while the scene starts. Plug-in answers take frames to arrive, so
 * StepFrames comes before those checks. Other tests call the hub's callbacks directly or raise
 * pause and quit through Application. The back key tests add scripted input and answer the dialog
 * through its static callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/AppEventHandlerData.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Application;
using engine::PlayerPrefs;

namespace {

// Counts lines, not occurrences: a line that holds the text twice still adds one.
int Count(const testing_support::LogCapture& log, const std::string& text) {
    const auto lines = log.Lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Without a call to OpenPlugin the game runs with no services plug-in, so requests are logged but
// never answered.
class HubLifecycleTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        // The plug-in goes while the scene still stands; left to the member's destructor it would
        // outlive the base TearDown.
        plugin.reset();
        GameSceneFixture::TearDown();
    }
    // The in-process games service, signing in or failing to.
    void OpenPlugin(bool signInSucceeds) {
        // Call this before LoadMenu, since the first sign-in request is made during the load and
        // needs a plug-in to answer it.
        engine::PluginOptions options;
        options.gamesSignInSucceeds = signInSucceeds;
        plugin = engine::ServicesPlugin::Create(options, dir.path());
    }
    static AppEventHandler& Hub() { return *AppEventHandler::Instance(); }
    static GUIController& Gui() { return *GUIController::Instance(); }

    testing_support::TempDir dir;
    std::unique_ptr<engine::ServicesPlugin> plugin;
};

// ---- automatic sign-in across launches ----

struct LaunchCase {
    const char* name;
    bool connected;
    // The stored counter before the launch. An unconnected player is signed in automatically while
    // it is below 3.
    int attemptsBefore;
    bool noAds;
    int attemptsAfter;
    // A no-ads owner gets a request at start whatever the counter says, so with attempts left the
    // two add up to 2.
    int signInRequests;  // at creation, and at start for no-ads owners
};

// The shared fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HubSignInAttemptTest : public HubLifecycleTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(HubSignInAttemptTest, ALaunchSignsInWhileAttemptsLastOrThePlayerWasConnected) {
    const LaunchCase& c = GetParam();
    GameData::SavePlayerConnected(c.connected);
    GameData::SavePlayerConnectionAttemps(c.attemptsBefore);
    GameData::SaveNoAds(c.noAds);
    // The capture must exist before LoadMenu, because the requests being counted are logged during
    // the load.
    testing_support::LogCapture log;
    LoadMenu();
    EXPECT_EQ(GameData::LoadPlayerConnectionAttemps(), c.attemptsAfter);
    EXPECT_EQ(Count(log, "Bridge.InitGameCenter"), c.signInRequests);
    EXPECT_EQ(GameData::LoadPlayerConnected(), c.connected);  // no plug-in: no answer came
}

// The counter rises only when the automatic path runs: 2 becomes 3 with one request, while 3 stays
// 3 with none. A connected player passes the limit, so 7 becomes 8. The no-ads owner at 3 still
// makes the start request, yet the counter stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Launches, HubSignInAttemptTest,
    testing::Values(LaunchCase{"FirstLaunch", false, 0, false, 1, 1},
                    LaunchCase{"ThirdLaunchWithoutAnswer", false, 2, false, 3, 1},
                    LaunchCase{"FourthLaunchWithoutAnswer", false, 3, false, 3, 0},
                    LaunchCase{"NoAdsOwnerPastTheAttempts", false, 3, true, 3, 1},
                    LaunchCase{"NoAdsOwnerWithAttemptsLeft", false, 0, true, 1, 2},
                    LaunchCase{"ConnectedLastTime", true, 7, false, 8, 1}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST_F(HubLifecycleTest, AFailedSignInAnswerStillKeepsAutomaticSignInOn) {
    OpenPlugin(false);
    // With 2 stored, this launch uses the last automatic attempt; without the flag set by the
    // answer, the next launch would not sign in.
    GameData::SavePlayerConnectionAttemps(2);
    LoadMenu();
    StepFrames(3);
    // The saved flag records that an answer came, not that it was a success, so it differs here
    // from the plug-in's own state.
    EXPECT_TRUE(GameData::LoadPlayerConnected());
    EXPECT_FALSE(plugin->games().isPlayerConnected());
}

TEST_F(HubLifecycleTest, TheStandInSignsInHoldsTheAchievementsAndTheBestScore) {
    OpenPlugin(true);
    // 12000 is enough for the slow and regular achievements but not for the fast one, so the three
    // checks below cover both sides.
    GameData::SaveHighScore(12000);
    LoadMenu();
    StepFrames(4);
    EXPECT_TRUE(GameData::LoadPlayerConnected());
    EXPECT_TRUE(plugin->games().IsAchievementUnlocked("achievement_slow_robber"));
    EXPECT_TRUE(plugin->games().IsAchievementUnlocked("achievement_regular_robber"));
    EXPECT_FALSE(plugin->games().IsAchievementUnlocked("achievement_fast_robber"));
    // A later best leaves the board's lower: the load makes the hub send the saved one.
    const std::string& board = AppEventHandlerData::Instance()->LeaderboardId();
    // The save alone sends nothing to the board. The difference is found when the board's score is
    // loaded and compared with the saved 15000.
    GameData::SaveHighScore(15000);
    // Opened after the sign-in, so the report made then cannot satisfy the check below.
    testing_support::LogCapture log;
    plugin->games().LoadCurrentPlayerScore(board);
    StepFrames(2);
    EXPECT_EQ(GameData::LoadHighScore(), 15000);
    EXPECT_TRUE(log.Contains("reportScore 15000 to " + board)) << log.Text();
    // An explicit disconnect is what clears the flag; a failed sign-in does not.
    Hub().OnPlayerDisconnected();
    EXPECT_FALSE(GameData::LoadPlayerConnected());
}

TEST_F(HubLifecycleTest, ABoardWithoutThePlayerIsSentTheSavedBestOnceSignedIn) {
    OpenPlugin(true);
    GameData::SaveHighScore(12000);
    testing_support::LogCapture log;
    LoadMenu();
    StepFrames(4);
    const std::string& board = AppEventHandlerData::Instance()->LeaderboardId();
    // Exactly one report is expected: the sign-in leads to a score load, and the board's missing
    // entry makes the saved 12000 go out once.
    EXPECT_EQ(Count(log, "reportScore 12000 to " + board), 1) << log.Text();
    EXPECT_EQ(GameData::LoadHighScore(), 12000);
}

TEST_F(HubLifecycleTest, AnyConnectionResultSetsTheFlagShowsAPendingBoardAndSendsEveryEarnedAchievement) {
    LoadMenu();
    struct Case {
        int best;
        std::vector<std::string> unlocked;
    };
    // 2499 and 2500 sit on either side of the first threshold. The slow achievement is expected
    // again at 100000, so the hub sends everything earned at each connection and does not remember
    // what it sent before.
    const Case cases[] = {
        {2499, {}},
        {2500, {"achievement_slow_robber"}},
        {100000, {"achievement_slow_robber", "achievement_regular_robber", "achievement_fast_robber"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        GameData::SaveHighScore(c.best);
        // Cleared for each case, so a flag left by the previous case cannot pass the check.
        GameData::SavePlayerConnected(false);
        testing_support::LogCapture log;
        // A failed result is passed on purpose: the flag and the achievements must not depend on
        // success.
        Hub().OnGameCenterAuth(false);
        EXPECT_TRUE(GameData::LoadPlayerConnected());
        std::vector<std::string> sent;
        // The marker "UnlockAchievement " is 18 characters long, so cutting at + 18 leaves the
        // bare id. The vector keeps the log order, which makes the comparison below cover order
        // and repeats too.
        for (const std::string& line : log.Lines())
            if (const auto at = line.find("UnlockAchievement achievement_"); at != std::string::npos)
                sent.push_back(line.substr(at + 18));
        EXPECT_EQ(sent, c.unlocked);
    }
    testing_support::LogCapture log;
    // Stands for a leaderboard the player asked for before being signed in. The first result shows
    // it and clears the flag, so the second finds nothing pending.
    GameData::SaveShowingLeaderboard(true);
    Hub().OnGameCenterAuth(true);
    EXPECT_FALSE(GameData::LoadShowingLeaderboard());
    Hub().OnGameCenterAuth(true);  // shown once only
    EXPECT_EQ(Count(log, "showLeaderboard"), 1) << log.Text();
}

TEST_F(HubLifecycleTest, ScoreSyncLeavesBothBestsEqual) {
    LoadMenu();
    struct Case {
        bool success;
        int saved;
        int loaded;
        int savedAfter;
        // Empty means that no report at all may be logged, not just none with a certain value.
        std::optional<int> reported;
    };
    const Case cases[] = {
        {true, 5000, 8000, 8000, std::nullopt},  // the service's higher best is taken, not sent back
        {true, 8000, 5000, 8000, 8000},          // a lower one makes the saved best be sent
        {true, 8000, 8000, 8000, std::nullopt},  // equal: nothing
        {true, 0, 0, 0, std::nullopt},           // a best of 0 is never sent
        {true, 0, -3, 0, std::nullopt},
        {true, 300, -3, 300, 300},  // a score out of range below: the saved one wins
        {false, 5000, 8000, 5000, std::nullopt},
        {false, 8000, 5000, 8000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + " / " + std::to_string(c.loaded) + (c.success ? "" : " failed"));
        // The save has to overwrite downwards as well: the fourth case stores 0 after the third
        // left 8000.
        GameData::SaveHighScore(c.saved);
        // The label starts from the saved best, so in the first case it must move from 5000 to
        // 8000, and in the failed cases it must stay as it was.
        Gui().SetHighScore(c.saved);
        testing_support::LogCapture log;
        Hub().OnScoreLoaded(c.success, c.loaded);
        EXPECT_EQ(GameData::LoadHighScore(), c.savedAfter);
        EXPECT_EQ(Gui().highscore3D->text, "HIGH SCORE\n" + std::to_string(c.savedAfter));
        if (c.reported) {
            EXPECT_TRUE(log.Contains("reportScore " + std::to_string(*c.reported) + " to ")) << log.Text();
        } else {
            EXPECT_EQ(Count(log, "reportScore"), 0) << log.Text();
        }
    }
}

// ---- pause, resume and quit ----

TEST_F(HubLifecycleTest, PausingALiveRunSuspendsItFlushesAndSavesTheMissionsAndTheResumeCountsDown) {
    const std::filesystem::path file = dir.path() / "prefs.json";
    // Opened before LoadMenu so that everything the game saves from here on goes to this file.
    PlayerPrefs::Open(file);
    LoadMenu();
    StartRace();
    StepSeconds(1.0);
    // Removes what the running game may already have stored, so finding the key after the pause
    // proves that the pause wrote it.
    PlayerPrefs::DeleteKey("TOTAL_DISTANCE");
    int resumed = 0;
    Hub().OnApplicationDidBecameActive.Add(&Hub(), std::function<void()>([&] { ++resumed; }));

    Application::NotifyPause(true);
    EXPECT_TRUE(Race().suspended);
    EXPECT_TRUE(Race().pause);
    EXPECT_TRUE(PlayerPrefs::HasKey("TOTAL_DISTANCE"));
    // Drops the values held in memory; reopening the file then shows only what reached the disk.
    PlayerPrefs::AbandonForTests();  // only what was flushed survives
    PlayerPrefs::Open(file);
    EXPECT_TRUE(PlayerPrefs::HasKey("TOTAL_DISTANCE"));

    // Taken while suspended. The run must still be at this exact distance 30 frames after the
    // resume, and beyond it once the count-down is over.
    const float distance = Race().distance;
    Application::NotifyPause(false);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(Race().suspended);
    EXPECT_TRUE(Gui().IsResuming());
    StepFrames(30);
    EXPECT_EQ(Race().distance, distance);  // still counting down
    // Long enough to outlast the count-down and leave some time for the run to move.
    StepSeconds(5.0);
    EXPECT_FALSE(Gui().IsResuming());
    EXPECT_GT(Race().distance, distance);
    PlayerPrefs::AbandonForTests();
}

TEST_F(HubLifecycleTest, PausingOnThePausePanelOrWithNoRunDoesNotSuspend) {
    LoadMenu();
    int resumed = 0;
    Hub().OnApplicationDidBecameActive.Add(&Hub(), std::function<void()>([&] { ++resumed; }));
    // No run has started, so there is nothing to suspend, but the listeners are still told when
    // the application becomes active.
    Application::NotifyPause(true);
    EXPECT_FALSE(Race().suspended);
    Application::NotifyPause(false);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(Gui().IsResuming());

    StartRace();
    StepSeconds(1.0);
    // The player's own pause comes first. The application pause must leave it alone, otherwise
    // returning would start a count-down the player did not ask for.
    Gui().Pause();
    Application::NotifyPause(true);
    EXPECT_FALSE(Race().suspended);
    Application::NotifyPause(false);
    EXPECT_TRUE(Gui().IsPanelPause());
    EXPECT_FALSE(Gui().IsResuming());
}

TEST_F(HubLifecycleTest, QuittingFlushesThePreferences) {
    const std::filesystem::path file = dir.path() / "prefs.json";
    PlayerPrefs::Open(file);
    LoadMenu();
    // Set after the menu has loaded and with no pause in between, so the quit is what must bring
    // it to disk.
    PlayerPrefs::SetInt("Unflushed", 7);
    Application::NotifyQuit();
    PlayerPrefs::AbandonForTests();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Unflushed"), 7);
    PlayerPrefs::AbandonForTests();
}

TEST_F(HubLifecycleTest, ANewVersionIsPendingOnlyAfterAnUpdateUntilItsNewsRan) {
    const std::string build = AppEventHandlerData::Instance()->BundleVersion();
    EXPECT_FALSE(AppEventHandler::FirstTimeNewVersion());  // first install: nothing stored
    GameData::SaveBundleVersion(build);
    EXPECT_FALSE(AppEventHandler::FirstTimeNewVersion());
    // Any stored version that differs from the running build counts as an update; a missing one
    // and an equal one do not.
    GameData::SaveBundleVersion("0.9.0");
    EXPECT_TRUE(AppEventHandler::FirstTimeNewVersion());
    // Stores the running build's version, which is what ends the pending state.
    AppEventHandler::UpdateToNewVersion();
    EXPECT_EQ(GameData::LoadBundleVersion(), build);
    EXPECT_FALSE(AppEventHandler::FirstTimeNewVersion());
}

// ---- the back key ----

class HubBackKeyTest : public HubLifecycleTest {
protected:
    void SetUp() override {
        HubLifecycleTest::SetUp();
        // Fills in the input pointer, which Back needs, and puts the scripted source in place
        // before the scene loads.
        InstallScriptedInput(input);
        LoadMenu();
    }
    void Back() {
        input->PressKey(engine::KeyCode::Escape);
        // The key acts when it is let go, so the press needs these frames to end and be noticed.
        StepFrames(3);
    }
    engine::ScriptedInputSource* input = nullptr;
};

TEST_F(HubBackKeyTest, BackInARacePausesAndAsksAndNoKeepsTheGame) {
    StartRace();
    StepSeconds(1.0);
    Back();
    EXPECT_TRUE(Gui().IsPanelPause());
    EXPECT_TRUE(Gui().IsPanelDialog());
    // Answers No. The race stays paused behind the closed dialog, so the player has to resume it.
    Dialog::OnDialogCancel();
    StepFrames(2);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Gui().IsPanelPause());
    EXPECT_TRUE(Race().pause);
}

TEST_F(HubBackKeyTest, BackOnThePausePanelOnlyAsksAndYesQuits) {
    StartRace();
    StepSeconds(1.0);
    Gui().Pause();
    StepFrames(1);
    Back();
    EXPECT_TRUE(Gui().IsPanelPause());
    EXPECT_TRUE(Gui().IsPanelDialog());
    // Answers Yes. The quit is requested within this call, so no frame is stepped before the
    // check.
    Dialog::OnDialogDone();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(HubBackKeyTest, BackWithTheDialogOpenDoesNothingAndTheFirstQuestionStillAnswers) {
    Back();  // home panel: no run to pause, the question shows
    ASSERT_TRUE(Gui().IsPanelDialog());
    // The second press must neither answer the open question nor replace it; the Yes below still
    // has to reach the first one and quit.
    Back();
    EXPECT_TRUE(Gui().IsPanelDialog());
    EXPECT_FALSE(Application::quitRequested());  // not answered behind the player's back
    Dialog::OnDialogDone();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(HubBackKeyTest, TheKeyActsOnItsReleaseOnly) {
    // Held for 10: still down after the first 5 frames, and released by the time 13 have passed.
    input->PressKey(engine::KeyCode::Escape, 10);
    StepFrames(5);
    EXPECT_FALSE(Gui().IsPanelDialog());
    StepFrames(8);
    EXPECT_TRUE(Gui().IsPanelDialog());
}

}  // namespace
