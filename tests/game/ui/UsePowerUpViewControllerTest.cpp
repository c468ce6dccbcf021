#include <gtest/gtest.h>

#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/Controller.h"
#include "game/ui/UsePowerUpViewController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The consumables panel's controller in a race of the game scene.
class UsePowerUpViewControllerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        LoadGame();
        StartRace();
        panel = Make("PanelPowerUps")->AddComponent<UsePowerUpViewController>();
    }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    UsePowerUpViewController* panel = nullptr;
};

TEST_F(UsePowerUpViewControllerTest, AUseSpendsOneThroughTheShopsTaskAndNoneWithoutStock) {
    Shop().AddShields(1);
    const int shields = Shop().GetShieldsOwned();
    const int hits = Run().raceShieldHits;
    panel->UseShield();
    EXPECT_EQ(Shop().GetShieldsOwned(), shields - 1);
    EXPECT_EQ(Run().raceShieldHits, hits + 1);
    EXPECT_TRUE(Shop().IsUsingShield());
    StepFrames(1);
    EXPECT_EQ(GameData::LoadShields(), shields - 1);  // saved, not only counted
    EXPECT_TRUE(Run().GetPlayerController()->IsShieldActive());

    Shop().SetImpulsesOwned(0);
    const int taps = Run().raceTapTurbo;
    panel->UseNitro();
    EXPECT_FALSE(Shop().IsUsingImpulse());
    EXPECT_EQ(Run().raceTapTurbo, taps);
    EXPECT_EQ(Shop().GetImpulsesOwned(), 0);
}

}  // namespace
