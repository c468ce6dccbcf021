/*
 * Checks that nitro charges left over from a race return to the shop's stock and that their button
 * goes away, in a race started from the menu.
 */
#include <gtest/gtest.h>

#include "game/core/GameController.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/Controller.h"
#include "game/ui/PowerUpDisplayController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race of the game scene with the tutorial done, the shop's stock of nitro charges beside it.
class ControllerImpulsesTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        // Fetched once the race has started, as this is the race's own car.
        car = Run().GetPlayerController();
    }
    Controller* car = nullptr;
};

TEST_F(ControllerImpulsesTest, ChargesNotSpentInTheRaceGoBackToTheStock) {
    ShopCharacter& shop = *ShopCharacter::Instance();
    const int owned = shop.GetImpulsesOwned();
    // Given directly, without buying, so the stock still stands at owned and must end three
    // higher. The display is then refreshed, so that its later hiding proves something.
    Run().raceTapTurbo = 3;
    PowerUpDisplayController::Instance()->UpdatePowerUpImpulse();
    ASSERT_TRUE(PowerUpDisplayController::Instance()->powerUpImpulse->activeSelf());

    car->ResetImpulses();

    EXPECT_EQ(shop.GetImpulsesOwned(), owned + 3);
    EXPECT_EQ(Run().raceTapTurbo, 0);
    EXPECT_FALSE(PowerUpDisplayController::Instance()->powerUpImpulse->activeSelf());
}

}  // namespace
