/*
 * Checks the consumables panel at two levels. The first fixture adds its controller to a bare
 * object and looks only at what a use does to the stock and the run. The second opens the panel of
 * the loaded scene and also checks buttons, colours, rays and level marks. There the panel is
 * filled when it opens, so stock, levels and run counts are set first, and a test that needs a
 * refill closes it and opens it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleData.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "game/ui/UpgradesPowerUpController.h"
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
    // Adds one so that there is stock to spend. The counts are read afterwards, because the checks
    // compare against them rather than against fixed numbers.
    Shop().AddShields(1);
    const int shields = Shop().GetShieldsOwned();
    const int hits = Run().raceShieldHits;
    panel->UseShield();
    EXPECT_EQ(Shop().GetShieldsOwned(), shields - 1);
    EXPECT_EQ(Run().raceShieldHits, hits + 1);
    EXPECT_TRUE(Shop().IsUsingShield());
    // The saved stock and the car's shield are checked one frame after the use, while the owned
    // count and the run's hits must change at once.
    StepFrames(1);
    EXPECT_EQ(GameData::LoadShields(), shields - 1);  // saved, not only counted
    EXPECT_TRUE(Run().GetPlayerController()->IsShieldActive());

    // With the stock at zero a use must neither start the impulse task, add a charge nor take the
    // count below zero.
    Shop().SetImpulsesOwned(0);
    const int taps = Run().raceTapTurbo;
    panel->UseNitro();
    EXPECT_FALSE(Shop().IsUsingImpulse());
    EXPECT_EQ(Run().raceTapTurbo, taps);
    EXPECT_EQ(Shop().GetImpulsesOwned(), 0);
}

}  // namespace

namespace {

// The shipped consumables panel, opened in a race as the HUD's button opens it.
class ConsumablesPanelTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        LoadGame();
        StartRace();
        // Keeps the index of the selected vehicle, which serves both as the key for saved levels
        // and as the position in the catalogue.
        vehicle = GameData::LoadSelectPlayer();
    }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    static GUIController& Gui() { return *GUIController::Instance(); }
    Purchases::VehicleData& Vehicle() const {
        return Purchases::PurchasesManager::Instance()->vehicles[static_cast<std::size_t>(vehicle)];
    }
    // Writes the levels to the saved data and to the live catalogue entry, so that the two agree
    // whichever one is read.
    void SetLevels(int nitroLevel, int shieldLevel, int multiplierLevel) {
        GameData::SaveNitroLevel(nitroLevel, vehicle);
        GameData::SaveShieldLevel(shieldLevel, vehicle);
        GameData::SaveMultScoreLevel(multiplierLevel, vehicle);
        Vehicle().nitroLevel = nitroLevel;
        Vehicle().shieldLevel = shieldLevel;
        Vehicle().scoreMultiplierLevel = multiplierLevel;
    }
    // Its controller wakes on the panel's first showing, and fills it there.
    void Open() {
        Gui().OpenPanelConsumibles();
        panel = UsePowerUpViewController::Instance();
        ASSERT_NE(panel, nullptr);
        StepFrames(1);
    }
    void Close() {
        Gui().ClosePanelConsumibles();
        StepFrames(1);
    }
    // True only when both buttons are enabled. A full row is expected to have both disabled.
    static bool Enabled(const UsePowerUpViewController::PowerUp& row) {
        return row.useButton->isEnabled() && row.buyButton->isEnabled();
    }
    // True only when both button texts and the buy icon have the disabled colour.
    bool Tinted(const UsePowerUpViewController::PowerUp& row) const {
        return row.useButtonText->color() == panel->buttonTextDisabledColor &&
               row.buyButtonText->color() == panel->buttonTextDisabledColor &&
               row.buyButtonIcon->color() == panel->buttonTextDisabledColor;
    }
    // One disabled ray is enough for false, and a row without rays also counts as off, so an empty
    // list cannot pass as lit.
    static bool RaysOn(const UsePowerUpViewController::PowerUp& row) {
        for (const engine::UISprite* ray : row.rays)
            if (!ray->enabled()) return false;
        return !row.rays.empty();
    }

    int vehicle = 0;
    UsePowerUpViewController* panel = nullptr;
};

// Two independent things are checked per row. Being full decides whether the buttons are enabled
// and how they are tinted, while the stock decides whether the use button or the buy button is
// shown.
TEST_F(ConsumablesPanelTest, ARowIsFullAtItsVehiclesLevelAndShowsBuyWithoutStock) {
    struct Case {
        const char* what;
        int nitroLevel, shieldLevel, multiplierLevel;
        int charges, hits, multiply;
        int owned;
        bool nitroFull, shieldFull, multiplierFull;
    };
    // Nitro and shield are full once the count reaches the level, so 2 charges at level 2 are full
    // and 3 at level 1 are too. The multiplier starts at 1, so its loads are the value minus one:
    // value 1 is full at level 0 but not at level 1, where value 2 is.
    const Case cases[] = {
        {"nothing loaded yet", 3, 2, 1, 0, 0, 1, 2, false, false, false},
        {"nitro level 2 with 2 charges", 2, 2, 1, 2, 0, 1, 2, true, false, false},
        {"past the level (a lower level since)", 1, 1, 1, 3, 2, 1, 2, true, true, false},
        {"multiplier level 0: full at its start value", 3, 2, 0, 0, 0, 1, 2, false, false, true},
        {"multiplier level 1 loaded once", 3, 2, 1, 0, 1, 2, 2, false, false, true},
        {"no stock", 3, 2, 1, 0, 0, 1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLevels(c.nitroLevel, c.shieldLevel, c.multiplierLevel);
        Run().raceTapTurbo = c.charges;
        Run().raceShieldHits = c.hits;
        Run().raceMultiplyValue = c.multiply;
        Shop().SetImpulsesOwned(c.owned);
        Shop().SetShieldsOwned(c.owned);
        Shop().SetFullMultiplysOwned(c.owned);
        // Opened only after the levels, counts and stock are set, because the rows are filled from
        // them at that point.
        Open();
        const std::pair<const UsePowerUpViewController::PowerUp*, bool> rows[] = {
            {&panel->nitro, c.nitroFull}, {&panel->shield, c.shieldFull}, {&panel->multiplier, c.multiplierFull}};
        for (const auto& [row, full] : rows) {
            EXPECT_EQ(Enabled(*row), !full);
            EXPECT_EQ(Tinted(*row), full);
            EXPECT_EQ(row->useButton->gameObject()->activeSelf(), c.owned > 0);
            EXPECT_EQ(row->buyButton->gameObject()->activeSelf(), c.owned == 0);
            EXPECT_EQ(row->amount->gameObject()->activeSelf(), c.owned > 0);
            // Rays mark a use made during the current opening, so even a full row has none when it
            // has just been opened.
            EXPECT_FALSE(RaysOn(*row));
        }
        EXPECT_EQ(panel->nitro.price->text(), std::to_string(Shop().impulse.price));
        EXPECT_EQ(panel->multiplier.price->text(), std::to_string(Shop().fullMultiply.price));
        if (c.owned > 0) {
            EXPECT_EQ(panel->nitro.amount->text(), "Owned: " + std::to_string(c.owned));
        }
        // Closing lets the next case open the panel again and have its rows filled from the new
        // values.
        Close();
    }
}

TEST_F(ConsumablesPanelTest, AFullNitroRowIsEnabledAgainAtTheNextOpeningAfterASprint) {
    SetLevels(2, 2, 1);
    Shop().SetImpulsesOwned(3);
    Run().raceTapTurbo = 2;
    Open();
    ASSERT_FALSE(Enabled(panel->nitro));
    ASSERT_TRUE(Tinted(panel->nitro));
    Close();
    // The sprint spends one charge, which leaves 1 against a level of 2, so the row has room
    // again.
    Run().GetPlayerController()->PerformImpulse();
    ASSERT_EQ(Run().raceTapTurbo, 1);
    Open();
    EXPECT_TRUE(Enabled(panel->nitro));
    EXPECT_FALSE(Tinted(panel->nitro));
    EXPECT_EQ(panel->nitro.useButtonText->color(), panel->buttonTextEnabledColor);
    // If the two colours were equal, the tint checks could not tell an enabled row from a disabled
    // one.
    EXPECT_NE(panel->buttonTextEnabledColor, panel->buttonTextDisabledColor);
}

// A use changes the row's background, rays, amount and level mark at once. The background, the
// rays and the shield index must be back at their starting state at the next opening.
TEST_F(ConsumablesPanelTest, AUseMarksItsRowAndItsNextLevelUntilTheNextOpening) {
    SetLevels(3, 2, 1);
    Shop().SetShieldsOwned(2);
    Open();
    UpgradesPowerUpController* levels = panel->upgradesPowerUpController;
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->shieldLevels.size(), 2u);
    EXPECT_EQ(levels->shieldLevels[0]->color(), levels->usableLevelColor);
    panel->UseShield();
    EXPECT_EQ(panel->shield.background->color(), panel->backgroundUsedColor);
    EXPECT_TRUE(RaysOn(panel->shield));
    // The nitro row keeps its normal background, so the highlight belongs to the used row alone.
    EXPECT_EQ(panel->nitro.background->color(), panel->backgroundNormalColor);
    EXPECT_EQ(levels->shieldLevels[0]->color(), levels->usedLevelColor);
    // The shield level is 2, so after the first mark is used the second is still usable.
    EXPECT_EQ(levels->shieldLevels[1]->color(), levels->usableLevelColor);
    EXPECT_EQ(levels->shieldIndex, 1);
    EXPECT_EQ(panel->shield.amount->text(), "Owned: 1");
    Close();
    Open();
    EXPECT_EQ(panel->shield.background->color(), panel->backgroundNormalColor);
    EXPECT_FALSE(RaysOn(panel->shield));
    // The shield index starts again at 0 even though a shield was used in this run. The nitro
    // index instead starts from the charges held.
    EXPECT_EQ(levels->shieldIndex, 0);
}

TEST_F(ConsumablesPanelTest, ARefusedBuyChangesNothing) {
    SetLevels(3, 2, 1);
    Shop().SetImpulsesOwned(0);
    // Both currencies are emptied, so the purchase cannot be paid for whichever one the price is
    // in.
    GameData::SaveCoin(0);
    GameData::SaveBill(0);
    Open();
    const UpgradesPowerUpController* levels = panel->upgradesPowerUpController;
    const int charges = Run().raceTapTurbo;
    panel->BuyNitro();
    EXPECT_EQ(Run().raceTapTurbo, charges);
    EXPECT_EQ(Shop().GetImpulsesOwned(), 0);
    EXPECT_EQ(panel->nitro.background->color(), panel->backgroundNormalColor);
    EXPECT_FALSE(RaysOn(panel->nitro));
    EXPECT_TRUE(panel->nitro.buyButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->nitro.amount->gameObject()->activeSelf());
    // The index still equals the charges held, so the mark at that position is the next one to
    // use. It must keep the usable colour, since a refused purchase loads nothing.
    EXPECT_EQ(levels->nitroIndex, charges);
    EXPECT_EQ(levels->nitroLevels[static_cast<std::size_t>(charges)]->color(), levels->usableLevelColor);
}

}  // namespace
