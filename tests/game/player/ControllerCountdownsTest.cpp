/*
 * Runs the car's timed power-ups inside a live race, frame by frame, and checks how their
 * countdowns run, stand still, restart and end. A table holds one row per power-up, and the first
 * two tests feed it through the same checks, once one after the other and once all together. The
 * later tests call the car directly for rules of single power-ups: the renewed magnet, the untimed
 * full multiplier and the temporary shield on top of bought hits. A power-up's state is spread
 * over the car, the run controller and the GUI, so the checks look at each of them after time has
 * been stepped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TrackFixture.h"

namespace {

// Serves as the unit of tolerance: a countdown moves in whole frames, so a reading may be a frame
// or two off the exact second.
constexpr float kFrame = 1.0f / 60.0f;

// The player's car in a live race, beside the run controller whose scene gave the bill
// odds 70, and the GUI that shows the pop-ups and the score factor.
class ControllerCountdownsTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        gui = Make("GUI")->AddComponent<GUIController>();
        car = Make("Car")->AddComponent<Controller>();
        car->magnet = Make("Magnet", car->transform());
        // Off at the start, so a magnet object found on later was switched on by the power-up.
        car->magnet->SetActive(false);
        Run().player = car;
        // Set with the player and the race's factor before the first frame is stepped, so that
        // frame already finds them in place. The end of the bill multiplier must come back to this
        // 70.
        Run().billOdds = 70.0f;
        // With 2 the score multiplier's own bonus is 200 instead of 100, and the GUI shows X2.
        Race().multiplyValue = 2;
        StepFrames(1);
    }
    GUIController* gui = nullptr;
    Controller* car = nullptr;
};

// One timed power-up: how it starts, the time it counts down, and whether it is on.
struct PowerUpCase {
    const char* what;
    std::function<void(Controller&, GameController&)> start;
    // A pointer to the member, so one test body can read the right countdown on the car with
    // car->*c.time.
    float Controller::*time;
    std::function<bool(const Controller&, const GameController&)> on;
    // False for the double jump alone; the test then expects boosterTime to stay untouched.
    bool showsOnBoosterBar;
    float bonus;  // the item score at its start
};

std::vector<PowerUpCase> PowerUps() {
    return {
        {"magnet", [](Controller& c, GameController&) { c.Magnet(10.0f); }, &Controller::magnetTime,
         [](const Controller& c, const GameController&) { return c.IsMagnetActive() && c.magnet->activeSelf(); },
         true, 100.0f},
        {"score multiplier", [](Controller& c, GameController&) { c.Multiply(10.0f); }, &Controller::scoreMultiplyTime,
         [](const Controller& c, const GameController&) { return c.IsMultiplyActive(); }, true,
         200.0f},  // its own bonus counts double already
        {"coin multiplier",
         [](Controller& c, GameController& run) {
             // The starter sets the factor, here 5, apart from the call that starts the time; the
             // end must still put it back to 1.
             run.coinMultiplyValue = 5;
             c.CoinMultiply(10.0f);
         },
         &Controller::coinMultiplyTime,
         [](const Controller& c, const GameController& run) { return c.IsCoinMultiplyActive() && run.coinMultiplyValue == 5; },
         true, 100.0f},
        {"bill multiplier",
         [](Controller& c, GameController& run) {
             run.billMultiplyValue = 2;
             c.BillMultiply(10.0f);
             run.billOdds = 100.0f;
         },
         &Controller::billMultiplyTime,
         [](const Controller& c, const GameController& run) {
             // Checks the effect along with the flag: a factor or odds put back too early fails
             // even while the flag is still on.
             return c.IsBillMultiplyActive() && run.billMultiplyValue == 2 && run.billOdds == 100.0f;
         },
         true, 100.0f},
        {"double jump", [](Controller& c, GameController&) { c.JumpDouble(10.0f); }, &Controller::jumpTime,
         [](const Controller& c, const GameController&) { return c.isDoubleJump; }, false, 100.0f},
        {"temporary shield", [](Controller& c, GameController&) { c.StartTemporaryShield(10.0f); },
         &Controller::shieldTime,
         [](const Controller& c, const GameController&) { return c.IsShieldActive() && c.IsTemporaryShieldActive(); },
         true, 0.0f},
    };
}

// Each power-up runs its whole ten seconds before the next starts on the same car. Four seconds of
// racing leave 6, two halts of two seconds take nothing, 5.9 more leave 0.1, and the last 0.2 pass
// the end.
TEST_F(ControllerCountdownsTest, EachPowerUpCountsDownOnlyWhileTheRaceRunsAndEndsAfterItsTime) {
    for (const PowerUpCase& c : PowerUps()) {
        SCOPED_TRACE(c.what);
        // A mark that a running countdown would overwrite, so a power-up without a bar can be told
        // from one that feeds it.
        car->boosterTime = -1.0f;
        // The item score is added to the race's distance. No frame is stepped before the check
        // below, so driving adds nothing to the difference.
        const float distance = Race().distance;
        {
            // The block limits the capture to the start itself, so a message from the frames
            // stepped later is not counted. The temporary shield gives no score and must log no
            // item line.
            testing_support::LogCapture log;
            c.start(*car, Run());
            EXPECT_FLOAT_EQ(Race().distance - distance, c.bonus);
            EXPECT_EQ(log.Contains("ITEM\n+"), c.bonus > 0.0f);
        }
        EXPECT_TRUE(c.on(*car, Run()));
        // One frame of slack, as the start may already have taken its first step off the ten
        // seconds.
        EXPECT_NEAR(car->*c.time, 10.0f, kFrame + 1e-4f);

        StepSeconds(4.0);
        EXPECT_NEAR(car->*c.time, 6.0f, 2.0f * kFrame);
        if (c.showsOnBoosterBar)
            EXPECT_EQ(car->boosterTime, car->*c.time) << "the booster bar shows the time that stepped last";
        else
            EXPECT_EQ(car->boosterTime, -1.0f) << "the double jump has no bar";

        // Kept so the halts are compared with the value at which the countdown stopped, not with a
        // rounded 6.
        const float held = car->*c.time;
        // Two separate reasons to stand still: paused during a race, and not paused with no race
        // on. Either one must hold the time by itself.
        for (const auto& [pause, playing] : {std::pair{true, true}, std::pair{false, false}}) {
            Race().pause = pause;
            Race().isPlaying = playing;
            StepSeconds(2.0);
            EXPECT_FLOAT_EQ(car->*c.time, held) << (pause ? "paused" : "no race on");
        }
        // Both flags go back, or the 5.9 seconds below would not count down.
        Race().pause = false;
        Race().isPlaying = true;
        EXPECT_TRUE(c.on(*car, Run()));

        StepSeconds(5.9);
        EXPECT_TRUE(c.on(*car, Run())) << "still on with a tenth of a second left";
        StepSeconds(0.2);
        EXPECT_FALSE(c.on(*car, Run()));
    }
}

TEST_F(ControllerCountdownsTest, TheEndOfEachPowerUpPutsItsStateBack) {
    int coinFactorEnds = 0;
    const engine::EventToken token = Controller::OnCoinMultiplierFinish.Add([&] { ++coinFactorEnds; });
    // All six start in the same frame and overlap, so an end that disturbed another power-up's
    // state would show here.
    for (const PowerUpCase& c : PowerUps()) c.start(*car, Run());
    EXPECT_EQ(gui->scoreFactorText, "X2");
    StepSeconds(10.1);

    EXPECT_FALSE(car->magnet->activeSelf());
    EXPECT_FALSE(car->isMultiply);
    EXPECT_EQ(gui->scoreFactorText, "X1");
    EXPECT_FALSE(car->isCoinMultiply);
    EXPECT_EQ(Run().coinMultiplyValue, 1);
    // The finish event is expected once, even though five other power-ups end at about the same
    // time.
    EXPECT_EQ(coinFactorEnds, 1);
    EXPECT_FALSE(car->isBillMultiply);
    EXPECT_EQ(Run().billMultiplyValue, 1);
    EXPECT_EQ(Run().billOdds, 70.0f) << "back at the scene's odds";
    EXPECT_FALSE(car->isDoubleJump);
    EXPECT_FALSE(car->IsShieldActive());
    EXPECT_EQ(car->NumItemsWithTimeBarActive(), 0);
    EXPECT_EQ(world().tasks().CountRunning(car), 0) << "every countdown has finished";
    // The event belongs to the class and outlives the test, while the handler refers to a local
    // counter, so it has to be taken off before the counter goes.
    Controller::OnCoinMultiplierFinish.Remove(token);
}

// If the old countdown kept running beside the new one, each frame would be taken off twice and
// ten seconds would be gone after five. The check at 9.8 seconds, with 0.2 left, rules that out.
TEST_F(ControllerCountdownsTest, AMagnetTakenWithThreeSecondsLeftRestartsItsOneCountdownAtTheFullTime) {
    car->Magnet(10.0f);
    // Remembered instead of assumed to be one; what matters is that the second magnet does not
    // raise it.
    const int countdowns = world().tasks().CountRunning(car);
    StepSeconds(7.0);
    ASSERT_NEAR(car->magnetTime, 3.0f, 2.0f * kFrame);

    car->Magnet(10.0f);
    EXPECT_EQ(world().tasks().CountRunning(car), countdowns) << "the running countdown was replaced";
    EXPECT_NEAR(car->magnetTime, 10.0f, kFrame + 1e-4f);
    StepSeconds(9.8);
    EXPECT_TRUE(car->IsMagnetActive()) << "one countdown, not two, takes its time";
    EXPECT_NEAR(car->boosterTime, 0.2f, 2.0f * kFrame);
    StepSeconds(0.3);
    EXPECT_FALSE(car->IsMagnetActive());
    EXPECT_FALSE(car->magnet->activeSelf());
}

TEST_F(ControllerCountdownsTest, TheBarCountsTheRunningTimedPowerUpsAndADeathEndsThemAll) {
    car->Magnet(10.0f);
    car->Multiply(10.0f);
    car->CoinMultiply(10.0f);
    car->BillMultiply(10.0f);
    car->StartTemporaryShield(10.0f);
    car->JumpDouble(10.0f);
    // Five of the six: the double jump is timed but has no bar, so it is not counted.
    EXPECT_EQ(car->NumItemsWithTimeBarActive(), 5);

    car->StopItems();
    // The ends are checked one frame later, which gives the running countdowns a step in which to
    // finish.
    StepFrames(1);
    EXPECT_EQ(car->NumItemsWithTimeBarActive(), 0);
    EXPECT_FALSE(car->IsMultiplyActive());
    EXPECT_FALSE(car->IsCoinMultiplyActive());
    EXPECT_FALSE(car->IsBillMultiplyActive());
    EXPECT_FALSE(car->magnet->activeSelf());
    EXPECT_TRUE(car->isDoubleJump) << "a death leaves the double jump's time alone";
}

// Unlike the others this multiplier has no time: it lasts until ResetPowerUps. The text shows one
// more than the race's value, so 4 gives X5, and a second use with 6 must leave that text as it
// is.
TEST_F(ControllerCountdownsTest, TheFullMultiplierStaysOnUntilItsEnd) {
    Run().raceMultiplyValue = 4;
    car->FullMultiply();
    EXPECT_TRUE(car->IsFullMultiplyActive());
    EXPECT_EQ(gui->scoreFactorText, "X5");
    Run().raceMultiplyValue = 6;
    car->FullMultiply();
    EXPECT_EQ(gui->scoreFactorText, "X5") << "a second use while on changes nothing";
    // Three times the length of the other power-ups, to show that nothing counts this one down.
    StepSeconds(30.0);
    EXPECT_TRUE(car->IsFullMultiplyActive());

    car->ResetPowerUps();
    EXPECT_FALSE(car->IsFullMultiplyActive());
    EXPECT_EQ(Run().raceMultiplyValue, Run().minfullMultiplyValue);
    EXPECT_EQ(gui->scoreFactorText, "X1");
}

// Bought hits (taken into the race with the shield on) and a temporary shield from the pickup.
TEST_F(ControllerCountdownsTest, ATemporaryShieldTakesAHitBeforeTheBoughtOnesAndHoldsTheShieldForItsTime) {
    // The first three numbers set the row up: bought hits, seconds of the temporary shield and
    // hits taken. The last three say what must hold, first right after the hits and then once the
    // temporary time is over.
    struct Case {
        const char* what;
        int bought;
        float temporary;
        int hits;
        int hitsLeft;
        bool onAfterHits;
        bool onAfterItsTime;
    };
    // In the second row the first hit ends the temporary shield and leaves 2 bought, the second
    // takes them to 1. In the last two rows no hit falls, and what is left in raceShieldHits alone
    // decides whether the shield outlives the time.
    const std::vector<Case> cases = {
        {"two bought and a temporary: the hit ends the temporary one", 2, 10.0f, 1, 2, true, true},
        {"two bought and a temporary: the next hit spends a bought one", 2, 10.0f, 2, 1, true, true},
        {"a temporary shield alone: a hit switches the shield off at once", 0, 10.0f, 1, 0, false, false},
        {"a temporary shield ends with a bought hit left", 1, 1.0f, 0, 1, true, true},
        {"a temporary shield ends with none left", 0, 1.0f, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run().raceShieldHits = c.bought;
        if (c.bought > 0) car->StartShield();
        car->StartTemporaryShield(c.temporary);
        EXPECT_TRUE(car->IsTemporaryShieldActive());
        EXPECT_NEAR(car->boosterTime, c.temporary, kFrame + 1e-4f);
        for (int hit = 0; hit < c.hits; ++hit) {
            car->DecreaseShieldHits();
            // The frame between two hits gives the countdown its step to end the temporary shield
            // before the next hit.
            StepFrames(1);
        }
        EXPECT_EQ(Run().raceShieldHits, c.hitsLeft);
        EXPECT_EQ(car->IsShieldActive(), c.onAfterHits);
        // Waits past the full time even where a hit ended the shield early, so a late end that
        // switched off the bought shield would be noticed.
        StepSeconds(c.temporary + 0.1);
        EXPECT_FALSE(car->IsTemporaryShieldActive());
        EXPECT_EQ(car->IsShieldActive(), c.onAfterItsTime);
        EXPECT_EQ(world().tasks().CountRunning(car), 0);
        // The rows share one car, so a shield or hits left over would leak into the next row.
        car->CancelShield();
        car->ResetShields();
    }
}

TEST_F(ControllerCountdownsTest, AHitInTheStepAfterTheTemporaryShieldRanOutSpendsNothingBelowNone) {
    car->StartTemporaryShield(0.5f);
    car->shieldTime = 0.0f;  // its time ran out in this frame: the countdown ends it at its next step
    ASSERT_TRUE(car->IsShieldActive());
    // The shield is still on, but its time is 0 and no hit was bought. The hit must switch it off
    // at once and leave the count at 0, not -1.
    car->DecreaseShieldHits();
    EXPECT_EQ(Run().raceShieldHits, 0);
    EXPECT_FALSE(car->IsShieldActive());
}

TEST_F(ControllerCountdownsTest, ResettingTheBoostersEndsTheCoinAndBillFactorsAtOnce) {
    int coinFactorEnds = 0;
    const engine::EventToken token = Controller::OnCoinMultiplierFinish.Add([&] { ++coinFactorEnds; });
    // Set by hand with no countdown started, and no frame is stepped afterwards, so ResetBoosters
    // itself has to put the values back and raise the event.
    car->isCoinMultiply = car->isBillMultiply = true;
    Run().coinMultiplyValue = 10;
    Run().billMultiplyValue = 2;
    Run().billOdds = 100.0f;

    car->ResetBoosters();

    EXPECT_FALSE(car->IsCoinMultiplyActive());
    EXPECT_FALSE(car->IsBillMultiplyActive());
    EXPECT_EQ(Run().coinMultiplyValue, 1);
    EXPECT_EQ(Run().billMultiplyValue, 1);
    EXPECT_EQ(Run().billOdds, 70.0f);
    EXPECT_EQ(coinFactorEnds, 1);
    Controller::OnCoinMultiplierFinish.Remove(token);
}

}  // namespace
