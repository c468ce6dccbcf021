/*
 * Checks how the car gives up shields and multipliers whose state is split in two: flags and
 * timers sit on the car, while bought hits, multiplier values and bill odds sit on the run
 * controller. The tests write both sides by hand and call one method at a time. No frame is
 * stepped, so a timer changes only through the call being tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "tests/support/TrackFixture.h"

namespace {

// The player's car beside the run controller that holds the race's shield hits and multipliers.
class ControllerPowerUpsTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
    }
    Controller* car = nullptr;
};

TEST_F(ControllerPowerUpsTest, AHitEndsARunningTemporaryShieldBeforeItSpendsABoughtHit) {
    struct Case {
        const char* what;
        int boughtHits;
        float temporaryTime;
        int hitsLeft;
        float temporaryLeft;
        bool shieldOn;
    };
    // With 2 bought hits and 3.0 seconds left, one hit clears the timer and both bought hits
    // remain, which keeps the shield on. With 1 hit and no timer the count drops to 0 and the
    // shield goes off.
    const std::vector<Case> cases = {
        {"bought hits and a temporary shield: the temporary one ends", 2, 3.0f, 2, 0.0f, true},
        {"two bought hits: one is spent", 2, 0.0f, 1, 0.0f, true},
        {"the last bought hit: the shield goes off", 1, 0.0f, 0, 0.0f, false},
        {"a temporary shield alone: it ends and the shield goes off", 0, 3.0f, 0, 0.0f, false},
        {"no hit left to spend: none goes below nothing", 0, 0.0f, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->isShield = true;
        car->shieldTime = c.temporaryTime;
        // The booster's clock gets the same time as the shield's, so the test can see that both
        // end together.
        car->boosterTime = c.temporaryTime;
        Run().raceShieldHits = c.boughtHits;
        car->DecreaseShieldHits();
        EXPECT_EQ(Run().raceShieldHits, c.hitsLeft);
        EXPECT_EQ(car->shieldTime, c.temporaryLeft);
        EXPECT_EQ(car->boosterTime, c.temporaryTime > 0.0f ? 0.0f : c.temporaryTime);
        EXPECT_EQ(car->IsShieldActive(), c.shieldOn);
    }
}

TEST_F(ControllerPowerUpsTest, ResetsPutTheShieldAndTheMultipliersBack) {
    int finished = 0;
    const engine::EventToken token = Controller::OnCoinMultiplierFinish.Add([&] { ++finished; });
    Run().raceShieldHits = 3;
    car->isShield = true;
    car->ResetShields();
    EXPECT_EQ(Run().raceShieldHits, 0);
    EXPECT_TRUE(car->IsShieldActive()) << "resetting the hits leaves the shield to its own end";

    car->isCoinMultiply = true;
    Run().coinMultiplyValue = 5;
    car->ResetCoinMultiply();
    EXPECT_FALSE(car->isCoinMultiply);
    EXPECT_EQ(Run().coinMultiplyValue, 1);
    EXPECT_EQ(finished, 1);

    car->isBillMultiply = true;
    Run().billMultiplyValue = 3;
    Run().billOdds = 100.0f;
    car->ResetBillMultiply();
    EXPECT_FALSE(car->isBillMultiply);
    EXPECT_EQ(Run().billMultiplyValue, 1);
    EXPECT_EQ(Run().billOdds, 50.0f);

    car->CancelShield();
    EXPECT_FALSE(car->IsShieldActive());
    // The event belongs to the class and outlives this test, while the listener holds a reference
    // to the local counter, so it has to be removed before the counter goes away.
    Controller::OnCoinMultiplierFinish.Remove(token);
}

}  // namespace
