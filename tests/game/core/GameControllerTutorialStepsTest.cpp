#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::AnalyticsEvent;

constexpr int kNoTutorial = 9999999;

// The first race of a fresh device: the tutorial's race, started by itself, at step 0.
class TutorialStepsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadGame();
        StartRace();
        ASSERT_EQ(Run().tutorialStep, 0);
    }

    static int Index(const std::string& id) { return Run().GetTutorialStepInd(id); }
    static Controller& Car() { return *Run().GetPlayerController(); }
    static int LastIndex() { return static_cast<int>(Run().tutorialSteps.size()) - 1; }

    // Every step before `id` done, as its own events would have left them.
    static void ReachStep(const std::string& id) {
        GameController& run = Run();
        run.inStep1 = run.inStep2 = true;
        const int index = Index(id);
        for (int i = 0; i < index; ++i) run.tutorialSteps[static_cast<std::size_t>(i)].SetDone(true);
        run.tutorialStep = index;
        run.tutorialStepDoneTime = run.raceTime;
    }

    // The last step's own event: the tutorial's end starts.
    static void FinishLastStep() {
        ReachStep(Run().tutorialSteps.back().GetId());
        Run().TutorialStepDone(Run().tutorialSteps.back().GetId(), "Last");
        ASSERT_EQ(Run().tutorialStep, LastIndex() + 1);
    }

    // The road laid for the earlier steps would hold the car at its obstacles and keep the police
    // car's launch spot taken: the tests that jump ahead drive an empty road.
    static void ClearRoad() {
        ActiveObstacleList& obstacles = PatternSystem::Instance()->GetActiveObstacles();
        std::vector<engine::GameObject*> all;
        obstacles.ForEach([&](engine::GameObject* go) { all.push_back(go); });
        for (engine::GameObject* go : all) {
            obstacles.Remove(go);
            go->SetActive(false);
        }
    }

    bool StepUntil(double seconds, const std::function<bool()>& done) {
        for (double waited = 0.0; waited < seconds; waited += 1.0 / 60.0) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
};

// The first race starts by itself straight from the intro's last clip frame, which may leave the
// car turned: the race sets it level, or it would drive down through the road.
TEST_F(TutorialStepsTest, TheFirstRaceDrivesLevelOnTheRoad) {
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Car().transform()->rotation(), level);
    StepFrames(1);
    const float roadY = Car().transform()->position().y;
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(1);
        ASSERT_NEAR(Car().transform()->position().y, roadY, 0.01f) << "frame " << frame;
    }
    EXPECT_GT(Race().life, 0.0f);
}

// One report to the tutorial: a zone reached, or a step's game event.
struct Report {
    const char* what;  // "zone 1", "zone 2", or a step id
    int stepAfter;
};

void Send(const Report& r) {
    GameController& run = *GameController::Instance();
    const std::string what = r.what;
    if (what == "zone 1")
        run.PassFirstStep();
    else if (what == "zone 2")
        run.PassSecondStep();
    else
        run.TutorialStepDone(what, "Label");
}

TEST_F(TutorialStepsTest, StepsCompleteStrictlyInOrderBehindTheirZonesAndEveryReportWakesTheInput) {
    struct Case {
        const char* name;
        std::vector<Report> reports;
    };
    const Case cases[] = {
        {"a swipe before zone 1 counts only on reaching it", {{"left", 0}, {"zone 1", 1}}},
        {"the second lane step waits for zone 2", {{"zone 1", 1}, {"right", 1}, {"zone 2", 2}}},
        // The early zone keeps its gate open; its report, made out of order, is not kept.
        {"zone 2 before zone 1 opens the gate only", {{"zone 2", 0}, {"zone 1", 1}, {"right", 2}}},
        {"a jump during the first step is forgotten", {{"jump", 0}, {"zone 1", 1}, {"zone 2", 2}, {"nitro", 2}}},
        {"events for later steps are ignored", {{"zone 1", 1}, {"zone 2", 2}, {"shield", 2}, {"enemy", 2}, {"jump", 3}}},
        {"a repeated event completes one step", {{"zone 1", 1}, {"zone 1", 1}, {"zone 2", 2}, {"jump", 3}, {"jump", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run().TutorialInit();
        for (const Report& r : c.reports) {
            SCOPED_TRACE(r.what);
            Car().BlockInput();
            Send(r);
            EXPECT_EQ(Run().tutorialStep, r.stepAfter);
            EXPECT_TRUE(Car().keyInput && Car().touchInput) << "the report wakes the input, done or not";
        }
    }
}

TEST_F(TutorialStepsTest, WithNoTutorialRunningAReportOnlyWakesTheInput) {
    Run().SetTutorial(false);
    Run().TutorialInit();
    ASSERT_EQ(Run().tutorialStep, kNoTutorial);
    Car().BlockInput();
    Run().PassFirstStep();
    Run().TutorialStepDone("left", "SlideLeft");
    EXPECT_EQ(Run().tutorialStep, kNoTutorial);
    EXPECT_FALSE(Run().tutorialSteps[0].IsDone());
    EXPECT_TRUE(Car().keyInput && Car().touchInput);
}

TEST_F(TutorialStepsTest, ADoneStepNotesTheRaceClockAndSendsItsNumberAndLabel) {
    testing_support::LogCapture log;
    Run().raceTime = 12.5f;
    Run().PassFirstStep();
    EXPECT_EQ(Run().tutorialStepDoneTime, 12.5f);
    Run().raceTime = 20.0f;
    Run().TutorialStepDone("right", "SlideRightx2");  // zone 2 not reached: nothing noted
    EXPECT_EQ(Run().tutorialStepDoneTime, 12.5f);
    Run().PassSecondStep();
    EXPECT_EQ(Run().tutorialStepDoneTime, 20.0f);
    EXPECT_EQ(testing_support::AnalyticsEventsIn(log),
              (std::vector<AnalyticsEvent>{{"Tutorial", "Step1", "SlideLeft"}, {"Tutorial", "Step2", "SlideRightx2"}}));
}

TEST_F(TutorialStepsTest, TheEndComesFiveSecondsAfterTheLastStepInTheFirstUnpausedFrame) {
    testing_support::LogCapture log;
    Run().tutorialSteps[static_cast<std::size_t>(Index("left"))].gui->SetActive(true);
    FinishLastStep();
    for (const GameController::TutorialStep& step : Run().tutorialSteps)
        if (step.gui) {
            EXPECT_FALSE(step.gui->activeSelf()) << step.GetId() << ": hints go at once";
        }

    StepSeconds(4.9);
    Race().pause = true;
    StepSeconds(1.0);
    EXPECT_TRUE(Run().IsDoingTutorial()) << "never ends while paused";
    EXPECT_TRUE(GameData::LoadTutorial());
    Race().pause = false;
    StepFrames(1);
    EXPECT_FALSE(Run().IsDoingTutorial());
    EXPECT_FALSE(GameData::LoadTutorial());
    EXPECT_FALSE(GameData::LoadFirstPlay());
    GUIController& gui = *GUIController::Instance();
    EXPECT_FALSE(gui.tutorial->activeSelf());
    EXPECT_TRUE(gui.goAnim->activeSelf());
    EXPECT_TRUE(gui.pauseBtt->activeSelf());
    EXPECT_TRUE(gui.pauseBttEnabled);
    const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (AnalyticsEvent{"Game", "Level1", "Start_ftue"}));
}

TEST_F(TutorialStepsTest, TheEndDoesNotComeBeforeFiveSeconds) {
    FinishLastStep();
    StepSeconds(4.9);
    EXPECT_TRUE(Run().IsDoingTutorial());
    StepSeconds(0.2);
    EXPECT_FALSE(Run().IsDoingTutorial());
}

TEST_F(TutorialStepsTest, ADeathInTheLastFiveSecondsRestartsAtTheFirstStepNotIntoAnEndedTutorial) {
    FinishLastStep();
    StepSeconds(2.0);
    KillPlayer();
    Run().SaveMe();
    EXPECT_EQ(Run().tutorialStep, 0);
    StepSeconds(6.0);
    EXPECT_TRUE(Run().IsDoingTutorial());
    EXPECT_EQ(Run().tutorialStep, 0);
    EXPECT_TRUE(GameData::LoadTutorial());
}

// A hit on the police car counts live within the race; the stored total lags it until the
// race is saved. A restart that took the stored total would wait for a car that never comes.
TEST_F(TutorialStepsTest, AfterAPoliceHitADeathAndARestartTheNextPoliceCarStillComes) {
    Run().newEnemyOdds = 100.0f;
    ControllerEnemyRandom* car = nullptr;
    auto running = [&] {
        for (ControllerEnemyRandom* police : Run().GetEnemyRandomController())
            if (police->IsRunning()) car = police;
        return car != nullptr;
    };
    ReachStep("enemy");
    ClearRoad();
    ASSERT_TRUE(StepUntil(8.0, running));
    Missions::Instance()->OnPoliceHit();  // the player's side hit, as its reward reports it
    Run().TutorialStepDone("enemy", "SlideHit");
    ASSERT_EQ(Run().tutorialStep, Index("enemy") + 1);

    KillPlayer();
    Run().SaveMe();
    ASSERT_EQ(Run().tutorialStep, 0);
    ReachStep("enemy");
    ClearRoad();
    car = nullptr;
    ASSERT_TRUE(StepUntil(8.0, running)) << "a police car comes for the restarted step";
    Missions::Instance()->OnPoliceHit();
    Run().TutorialStepDone("enemy", "SlideHit");
    EXPECT_EQ(Run().tutorialStep, Index("enemy") + 1);
}

TEST_F(TutorialStepsTest, TutorialResetPutsTheTutorialBackForTheNextLaunch) {
    FinishLastStep();
    StepSeconds(5.1);
    ASSERT_FALSE(GameData::LoadTutorial());
    Run().TutorialReset();
    EXPECT_TRUE(Run().IsDoingTutorial());
    EXPECT_TRUE(GameData::LoadTutorial());
}

// The preferences on disk, as the next launch reads them.
class TutorialStoreTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        engine::PlayerPrefs::Close();
        GameSceneFixture::TearDown();
    }
    std::filesystem::path PrefsFile() const { return dir_.path() / "prefs.sqlite"; }
    testing_support::TempDir dir_;
};

TEST_F(TutorialStoreTest, TheEndedTutorialIsStoredAndTheNextLaunchOpensTheHomePanel) {
    engine::PlayerPrefs::Open(PrefsFile());
    LoadGame();
    StartRace();
    GameController& run = Run();
    run.inStep1 = run.inStep2 = true;
    for (GameController::TutorialStep& step : run.tutorialSteps) step.SetDone(true);
    run.tutorialSteps.back().SetDone(false);
    run.tutorialStep = static_cast<int>(run.tutorialSteps.size()) - 1;
    run.TutorialStepDone(run.tutorialSteps.back().GetId(), "Last");
    StepSeconds(5.1);
    ASSERT_FALSE(run.IsDoingTutorial());

    engine::PlayerPrefs::Close();
    TearDown();
    SetUp();
    engine::PlayerPrefs::Open(PrefsFile());
    EXPECT_FALSE(GameData::LoadTutorial());
    EXPECT_FALSE(GameData::LoadFirstPlay());
    LoadGame();
    EXPECT_TRUE(GUIController::Instance()->IsPanelIni());
    EXPECT_FALSE(Run().IsPlaying());
}

}  // namespace
