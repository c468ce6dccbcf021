/*
 * Plays a race to its end and checks what comes before the score panel: an overlay for a finished
 * daily mission, then one for the weekly collect mission, then the score. Missions are completed
 * through their singletons or restored from saved keys, FinishRace ends the run, and
 * StepToNextScreen advances frames until an overlay or the score is up. Prizes are verified
 * through saved balances, paid flags and analytics events read back from a captured log. Clock,
 * screen size and input source are shared static settings, so SetUp fixes them to make deadlines
 * and tap positions repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

using engine::Clock;

namespace {

constexpr std::int64_t kHour = Clock::TicksPerHour;
// Monday 2026-12-21 00:00 local, in ticks since the year 1.
constexpr std::int64_t kMonday = 639'334'080'000'000'000;

// The clock is fixed without the local offset, so it is subtracted here. With an offset of one
// hour, 10:00 local is set as 09:00.
void SetLocal(std::int64_t local) { Clock::SetFixed(local - Clock::LocalOffsetTicks(local)); }

using Balance = int (*)();
using Screen = GUIController::RewardType;

// A run below the best on a fixed clock, with taps at screen positions reaching the GUI.
class EndRaceRewardStepsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Ten in the morning on the fixed Monday, ahead of the Tuesday 03:00 deadline that the
        // restore test saves.
        SetLocal(kMonday + 10 * kHour);
        // FinishRace sets a distance of 100, far below this best, so these runs do not end with a
        // new high score.
        GameData::SaveHighScore(50000);
        // Puts the screen centre at (270, 480), the point from which both kinds of tap below are
        // computed.
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
    }
    void TearDown() override {
        // The fixed clock is static state that would outlive this fixture, so system time is
        // restored for the tests that follow in the same process.
        Clock::UseSystem();
        GameSceneFixture::TearDown();
    }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static DailyMission& Daily() { return *DailyMission::instance; }
    static CollectMission& Weekly() { return *CollectMission::instance; }
    // Puts the daily mission on one step of its ladder and completes its four symbols by their
    // current values. The step is a zero-based index into rewards, so 0 is the 250 coins and 2 the
    // 3 bucks. It returns void because the ASSERT macros need that.
    static void FinishDaily(int step) {
        Daily().currentReward = Daily().rewards[static_cast<std::size_t>(step)];
        for (const std::string& s : {Daily().symbol1, Daily().symbol2, Daily().symbol3, Daily().symbol4})
            Daily().CompleteSymbol(s);
        ASSERT_TRUE(Daily().IsDailyMissionDone());
    }
    // Selects the weekly mission by index before collecting, because the number of Collect calls
    // needed is decided by IsCollectMissionDone for the mission that is current.
    static void FinishWeekly(int mission) {
        Weekly().currentMission = mission;
        while (!Weekly().IsCollectMissionDone()) Weekly().Collect();
    }
    // Ends the run the way a final crash does: the player is killed first, then ResetGame starts
    // the end-of-race sequence that the tests step through.
    static void FinishRace() {
        Race().distance = 100.0f;
        KillPlayer();
        Run().ResetGame();
    }
    // Frames until the end of the race rests on a screen: a reward overlay or the score panel.
    void StepToNextScreen() {
        // The limit of ten frames makes a missing screen fail the caller's next assertion instead
        // of looping forever. If a screen is already up, no frame is stepped.
        for (int frame = 0; frame < 10 && !Gui().IsPanelReward() && !Gui().IsPanelScore(); ++frame) StepFrames(1);
    }
    void TapScreenCentre() {
        input->Tap({270.0f, 480.0f});
        // The tap is scripted input and takes effect while frames run, so callers can check the
        // panels as soon as this returns.
        StepFrames(2);
    }
    // Counts the captured events of one category, which lets a test tell a prize given once from
    // one given twice or not at all.
    static int Events(const testing_support::LogCapture& log, const std::string& category) {
        const auto events = testing_support::AnalyticsEventsIn(log);
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const auto& e) { return e.category == category; }));
    }
    // Filled in by InstallScriptedInput during SetUp and used here just to queue taps; the fixture
    // does not delete it.
    engine::ScriptedInputSource* input = nullptr;
};

struct RewardStepCase {
    const char* name;
    bool daily;        // else the weekly collect mission
    int index;         // the daily ladder's step, or the weekly mission
    // A pointer to the GameData loader, so the same test body can compare coins, bucks or impulses
    // before and after.
    Balance balance;   // what the prize is paid in
    int amount;
    const char* prizeText;
    Screen variant;
};

class RewardStepTest : public EndRaceRewardStepsTest, public ::testing::WithParamInterface<RewardStepCase> {
protected:
    // The two missions write their prize text to different labels, so the label has to be picked
    // by mission kind.
    static const engine::UILabel* PrizeLabel(bool daily) { return daily ? Gui().textBoxItem : Gui().textRewardClItem; }
};

TEST_P(RewardStepTest, TheFinishedMissionsPrizeIsShownBeforeTheScoreClosedByATapAndPaidOnce) {
    const RewardStepCase& c = GetParam();
    LoadMenu();
    StartRace();
    if (c.daily)
        FinishDaily(c.index);
    else
        FinishWeekly(c.index);
    // Read before the race ends, because the prize is already in the balance when the overlay is
    // first seen, not when it is closed.
    const int before = c.balance();
    // Capturing starts ahead of FinishRace so that the completion event is inside the log
    // whichever frame writes it.
    testing_support::LogCapture log;
    FinishRace();
    StepToNextScreen();

    ASSERT_TRUE(Gui().IsPanelReward());
    EXPECT_FALSE(Gui().IsPanelScore());
    EXPECT_EQ(Gui().rewardType, c.variant);
    EXPECT_EQ(PrizeLabel(c.daily)->text(), c.prizeText);
    EXPECT_TRUE(PrizeLabel(c.daily)->gameObject()->activeSelf());
    EXPECT_EQ(c.balance(), before + c.amount);
    EXPECT_TRUE(c.daily ? DailyMission::IsDailyMissionRewardDone() : CollectMission::IsCollectMissionRewardDone());
    // A second without input must not close the overlay; closing by itself after the full wait is
    // covered by a separate test.
    StepSeconds(1.0);
    EXPECT_TRUE(Gui().IsPanelReward()) << "held until the player closes it";
    EXPECT_FALSE(Gui().IsPanelScore());

    TapScreenCentre();
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
    // Three more seconds on the score panel give a late second payment time to show up in the
    // balance or in the log.
    StepSeconds(3.0);
    EXPECT_EQ(c.balance(), before + c.amount);
    EXPECT_EQ(Events(log, c.daily ? "DailyMissionComplete" : "CollectMissionComplete"), 1);
    EXPECT_EQ(Events(log, c.daily ? "CollectMissionComplete" : "DailyMissionComplete"), 0);
}

// The shipped ladder: Coin 250, Coin 500, Bill 3, Coin 1500, Box; the weekly sequence:
// 1000 coins, 3 impulses, 5 bucks.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardStepTest,
    ::testing::Values(
        RewardStepCase{"DailyCoins", true, 0, &GameData::LoadCoin, 250, "250 Coins", Screen::DailyMission},
        RewardStepCase{"DailyBucks", true, 2, &GameData::LoadBill, 3, "3 Bucks", Screen::DailyMission},
        RewardStepCase{"WeeklyCoins", false, 0, &GameData::LoadCoin, 1000, "1000 Coins", Screen::Collect},
        RewardStepCase{"WeeklyImpulses", false, 1, &GameData::LoadImpulses, 3, "3 Nitro", Screen::Collect},
        RewardStepCase{"WeeklyBucks", false, 2, &GameData::LoadBill, 5, "5 Bucks", Screen::Collect}),
    [](const auto& info) { return std::string(info.param.name); });

// The two overlays are chained: the weekly prize is not paid while the daily one is up. With C
// coins at the start, the balance is C + 250 on the first overlay and C + 1250 on the second, and
// the last tap adds nothing.
TEST_F(EndRaceRewardStepsTest, BothMissionsFinishedShowTheDailyThenTheWeeklyPrizeThenTheScore) {
    LoadMenu();
    StartRace();
    FinishDaily(0);
    FinishWeekly(0);
    const int coins = GameData::LoadCoin();
    FinishRace();
    StepToNextScreen();
    ASSERT_TRUE(Gui().IsPanelReward());
    EXPECT_EQ(Gui().rewardType, Screen::DailyMission);
    EXPECT_EQ(GameData::LoadCoin(), coins + 250);
    EXPECT_FALSE(CollectMission::IsCollectMissionRewardDone()) << "the weekly step waits for the daily one";

    TapScreenCentre();
    // A reward panel is still up after the tap, so the changed rewardType is what shows that the
    // sequence moved on to the weekly step.
    ASSERT_TRUE(Gui().IsPanelReward());
    EXPECT_EQ(Gui().rewardType, Screen::Collect);
    EXPECT_FALSE(Gui().IsPanelScore());
    EXPECT_EQ(GameData::LoadCoin(), coins + 250 + 1000);

    TapScreenCentre();
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
    EXPECT_EQ(GameData::LoadCoin(), coins + 250 + 1000);
}

TEST_F(EndRaceRewardStepsTest, AMissionVariantLeftAloneClosesByItselfAndTheScoreFollows) {
    LoadMenu();
    StartRace();
    FinishDaily(0);
    FinishRace();
    StepToNextScreen();
    ASSERT_TRUE(Gui().IsPanelReward());
    // Stops one second short of the automatic close. The next step of 1.5 seconds ends half a
    // second past it, so the two checks bracket boxEndWait whatever its value is.
    StepSeconds(Gui().boxEndWait - 1.0);
    EXPECT_TRUE(Gui().IsPanelReward());
    StepSeconds(1.5);
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
}

// The ladder's top step is a box: the box variant is opened by a tap, its prize drawn once,
// and a tap once it is given goes on to the score.
TEST_F(EndRaceRewardStepsTest, ADailyBoxIsOpenedOnTheBoxVariantAndItsPrizeDrawnOnceBeforeTheScore) {
    LoadMenu();
    StartRace();
    // The last index is taken from the ladder's size, and the assertion below confirms that this
    // step really holds a box.
    FinishDaily(static_cast<int>(Daily().rewards.size()) - 1);
    ASSERT_EQ(Daily().GetReward().item, DailyMission::RewardType::Box);
    // Both balances are recorded because a box pays nothing when its overlay opens: it is counted
    // as owed, and its contents are drawn after the tap.
    const int coins = GameData::LoadCoin();
    const int bills = GameData::LoadBill();
    testing_support::LogCapture log;
    FinishRace();
    StepToNextScreen();
    ASSERT_TRUE(Gui().IsPanelReward());
    EXPECT_EQ(Gui().rewardType, Screen::Box);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 1);
    EXPECT_EQ(GameData::LoadCoin(), coins);
    EXPECT_EQ(GameData::LoadBill(), bills);
    StepSeconds(3.0);
    EXPECT_TRUE(Gui().IsPanelReward()) << "the closed box waits for its tap";

    TapScreenCentre();  // opens the box
    // The draw takes boxOpenWaitItem seconds from the opening tap. The extra half second makes
    // sure that the next tap closes the overlay rather than landing during the opening.
    StepSeconds(Gui().boxOpenWaitItem + 0.5);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 0);
    EXPECT_TRUE(Gui().IsPanelReward());
    TapScreenCentre();
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
    // Leaves time for a second draw to appear in the log before the events are counted.
    StepSeconds(2.0);
    EXPECT_EQ(Events(log, "Safe"), 1) << "one prize drawn";
    EXPECT_EQ(Events(log, "DailyMissionComplete"), 1);
}

// Taps where a score panel button is about to appear while the reward overlay still covers it. One
// tap must do one thing: close the overlay without also starting a new run.
TEST_F(EndRaceRewardStepsTest, TheTapThatClosesTheLastRewardClicksNothingOnTheScorePanel) {
    LoadMenu();
    StartRace();
    FinishDaily(0);
    FinishRace();
    StepToNextScreen();
    ASSERT_TRUE(Gui().IsPanelReward());
    // Where the score panel's play-again button will be.
    const glm::vec3 playAgain = Gui().panelScore->transform()->Find("PlayAgainBtt")->position();
    // The button's position is measured from the screen centre, hence the added 270 and 480. A
    // button at (0, -200) would be tapped at (270, 280).
    input->Tap({270.0f + playAgain.x, 480.0f + playAgain.y});
    // Runs longer than the two frames of TapScreenCentre, so a click passed on to the newly shown
    // panel would have time to act.
    StepFrames(4);
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
    EXPECT_TRUE(Run().IsPlaying());  // play again would have closed this run
}

// Restored from saved keys, a finished mission needs its saved deadline: without one the
// game starts a new daily mission, and a new version starts the weekly sequence over.
TEST_F(EndRaceRewardStepsTest, AFinishedDailyMissionRestoredWithItsDeadlineIsPaidAtTheRacesEnd) {
    // 27 hours after Monday midnight is Tuesday 03:00, which leaves 17 hours on the clock set in
    // SetUp. The keys are written before LoadMenu because the mission is restored from them while
    // the scene loads.
    GameData::SaveTimeDailyMission(kMonday + 27 * kHour);
    GameData::SaveDailyMissionSymbol1("3");
    GameData::SaveDailyMissionSymbol2("5");
    GameData::SaveDailyMissionSymbol3("7");
    GameData::SaveDailyMissionSymbol4("2");
    for (void (*save)(bool) : {GameData::SaveDailyMissionSymbolDone1, GameData::SaveDailyMissionSymbolDone2,
                               GameData::SaveDailyMissionSymbolDone3, GameData::SaveDailyMissionSymbolDone4})
        save(true);
    // Step 2 of the ladder is the 3 bucks, which is the amount the final check expects on top of
    // the saved bills.
    GameData::SaveDailyMissionReward(2);
    LoadMenu();
    StartRace();
    const int bills = GameData::LoadBill();
    FinishRace();
    StepToNextScreen();
    ASSERT_TRUE(Gui().IsPanelReward());
    EXPECT_EQ(Gui().rewardType, Screen::DailyMission);
    EXPECT_EQ(GameData::LoadBill(), bills + 3);
}

// Describes missions that must not produce an overlay: unfinished, finished but already paid, or
// with no weekly mission at all.
struct NoStepCase {
    const char* name;
    bool dailyDone;
    bool dailyPaid;
    bool weeklyDone;
    bool weeklyPaid;
    // Has a default so that the ordinary rows can leave it out; just the last row sets it.
    bool noWeeklyMission = false;
};

class NoRewardStepTest : public EndRaceRewardStepsTest, public ::testing::WithParamInterface<NoStepCase> {};

TEST_P(NoRewardStepTest, APaidOrUnfinishedMissionShowsNoRewardStep) {
    const NoStepCase& c = GetParam();
    LoadMenu();
    StartRace();
    if (c.dailyDone) FinishDaily(0);
    if (c.weeklyDone) FinishWeekly(0);
    // Applied after the scene has loaded, so it replaces whichever index the load chose.
    if (c.noWeeklyMission) Weekly().currentMission = -1;
    // The paid flags are written last, after the missions are finished, so they hold the case's
    // values when the race ends.
    GameData::SaveDailyMissionRewardDone(c.dailyPaid);
    GameData::SaveCollectMissionRewardDone(c.weeklyPaid);
    const int coins = GameData::LoadCoin();
    FinishRace();
    StepToNextScreen();
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_TRUE(Gui().IsPanelScore());
    EXPECT_EQ(GameData::LoadCoin(), coins);
    // Fails just when the weekly flag is set although the case saved it as unpaid; a flag that was
    // true from the start is allowed.
    EXPECT_FALSE(CollectMission::IsCollectMissionRewardDone() && !c.weeklyPaid) << "nothing was given";
}

INSTANTIATE_TEST_SUITE_P(Cases, NoRewardStepTest,
                         ::testing::Values(NoStepCase{"NothingFinished", false, false, false, false},
                                           NoStepCase{"DailyPaidAlready", true, true, false, false},
                                           NoStepCase{"WeeklyPaidAlready", false, false, true, true},
                                           // a saved index of -1: no weekly mission, which reads as done
                                           NoStepCase{"NoWeeklyMission", false, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
