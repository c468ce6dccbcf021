/*
 * Checks the rows of level marks in the consumables panel by turning their colours into short
 * strings. Setting the levels redraws the rows from a vehicle's levels and the nitro charges held,
 * and each update call then marks one more level as used. The fixture opens the panel first,
 * because the rows exist only after that.
 */
#include "game/ui/UpgradesPowerUpController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UISprite.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleData.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The level rows of the shipped consumables panel in a race.
class UpgradesPowerUpControllerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        LoadGame();
        StartRace();
        GUIController::Instance()->OpenPanelConsumibles();  // wakes the panel and builds the rows
        StepFrames(1);
        levels = GUIController::Instance()->panelConsumibles->GetComponent<UpgradesPowerUpController>();
        ASSERT_NE(levels, nullptr);
        const int selected = GameData::LoadSelectPlayer();
        // Points into the live catalogue, so the tests can change the selected vehicle's levels in
        // place.
        vehicle = &Purchases::PurchasesManager::Instance()->vehicles[static_cast<std::size_t>(selected)];
    }
    // Which marks show used (u), usable (o) or out of reach (-).
    std::string Row(const std::vector<engine::UISprite*>& marks) const {
        // A colour that matches none of the three states gives '?', which makes the string
        // comparison fail visibly.
        std::string shown;
        for (const engine::UISprite* mark : marks)
            shown += mark->color() == levels->usedLevelColor     ? 'u'
                     : mark->color() == levels->usableLevelColor ? 'o'
                     : mark->color() == levels->unreachebleLevelColor ? '-'
                                                                      : '?';
        return shown;
    }

    UpgradesPowerUpController* levels = nullptr;
    Purchases::VehicleData* vehicle = nullptr;
};

TEST_F(UpgradesPowerUpControllerTest, HeldChargesShowAsUsedNitroMarksAndTheOtherRowsStartUnused) {
    ASSERT_EQ(static_cast<int>(levels->nitroLevels.size()), ShopCharacter::Instance()->NitroMaxLevel);
    ASSERT_EQ(levels->nitroLevels.size(), 10u);
    vehicle->nitroLevel = 4;
    vehicle->shieldLevel = 2;
    vehicle->scoreMultiplierLevel = 0;
    Run().raceTapTurbo = 2;
    levels->shieldIndex = 3;  // left from an earlier opening
    levels->SetUpgradeLevels(vehicle);
    // Level 4 with 2 charges held gives two used marks, two usable ones and six out of reach.
    EXPECT_EQ(Row(levels->nitroLevels), "uuoo------");
    EXPECT_EQ(Row(levels->shieldLevels), "oo--------");
    EXPECT_EQ(Row(levels->multiplierLevels), "----------");
    // The first mark changes, not the fourth, so setting the levels must have put the leftover
    // index of 3 back to 0.
    levels->UpdateShieldLevel();
    EXPECT_EQ(Row(levels->shieldLevels), "uo--------");
    EXPECT_EQ(levels->shieldIndex, 1);
    // Every row at the nitro row's depth.
    EXPECT_EQ(levels->multiplierLevels.back()->depth(), levels->nitroLevelsContainer->depth());
}

TEST_F(UpgradesPowerUpControllerTest, AMarkPastTheRowsEndIsNotWritten) {
    vehicle->nitroLevel = 10;
    // Nine held charges leave one usable mark at index 9. The first update uses it and moves the
    // index to 10, which is already past the ten marks.
    Run().raceTapTurbo = 9;
    levels->SetUpgradeLevels(vehicle);
    levels->UpdateNitroLevel();
    EXPECT_EQ(Row(levels->nitroLevels), "uuuuuuuuuu");
    levels->UpdateNitroLevel();  // past the end: counted, nothing written
    EXPECT_EQ(levels->nitroIndex, 11);
    EXPECT_EQ(Row(levels->nitroLevels), "uuuuuuuuuu");
}

}  // namespace
