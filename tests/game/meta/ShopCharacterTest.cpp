/*
 * Checks how the shop treats vehicle indexes, temporary materials and consumable stock, and how a
 * saved collect mission is read back. Tests about saved state write it through GameData before
 * LoadMenu and then ask the singletons what they made of it, so the write has to come first. The
 * selection tests compare the shop's live index with the saved one, because a refused index must
 * leave both alone. Parameterized fixtures run one body over indexes inside and outside the valid
 * range.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class ShopSelectionTest : public testing_support::GameSceneFixture,
                          public ::testing::WithParamInterface<int> {};

TEST_P(ShopSelectionTest, ASavedVehicleOutsideTheCatalogueReadsAsTheFreeDefault) {
    GameData::SaveSelectPlayer(GetParam());
    // The flag comes first and the vehicle index second. Vehicle 1 is saved as unlocked, so the
    // in-range case does not hinge on ownership.
    GameData::SaveUnlockCar(true, 1);
    LoadMenu();

    const int vehicles = static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
    const int selected = ShopCharacter::Instance()->GetSelectedCar();
    // The expected index follows the catalogue's size: a saved 1 stays 1 when there are at least
    // two vehicles, -1 fails the lower bound and reads 0, and 42 reads 0 as long as the catalogue
    // holds no more than 42 vehicles.
    EXPECT_EQ(selected, GetParam() >= 0 && GetParam() < vehicles ? GetParam() : 0);
    EXPECT_NE(ShopCharacter::Instance()->GetPlayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SavedIndexes, ShopSelectionTest, ::testing::Values(-1, 1, 42));

}  // namespace

#include <functional>

#include <fmt/format.h>
#include <string>

#include "game/meta/CollectMission.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"
#include "tests/support/LogCapture.h"

namespace {

class ShopTest : public testing_support::GameSceneFixture {
protected:
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
};

TEST_F(ShopTest, SelectingAVehicleOfTheCatalogueSavesItAndAnyOtherIndexIsRefused) {
    LoadMenu();
    const int vehicles = static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
    Shop().SelectCar(vehicles - 1);
    EXPECT_EQ(Shop().GetSelectedCar(), vehicles - 1);
    EXPECT_EQ(GameData::LoadSelectPlayer(), vehicles - 1);

    // The capture starts after the accepted selection, so the two lines counted below belong to
    // the two refusals, one each.
    testing_support::LogCapture log;
    for (int index : {vehicles, -1}) Shop().SelectCar(index);
    EXPECT_EQ(Shop().GetSelectedCar(), vehicles - 1);
    EXPECT_EQ(GameData::LoadSelectPlayer(), vehicles - 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(fmt::format("vehicle {} is not in the catalogue of {} vehicles", vehicles, vehicles)))
        << log.Text();
}

TEST_F(ShopTest, SelectingAVehicleDropsTheWorldLooksTemporaryMaterialsOfThePreviousOne) {
    LoadMenu();
    SettingMaterial* look = SettingMaterial::Instance();
    ASSERT_NE(look, nullptr);
    // Gives the list something to lose; on an empty list the last check would pass without any
    // clearing.
    look->LoadTemporalMaterial("materials/vehicles/Vehicle00Paint.json");
    ASSERT_EQ(look->temporalMaterials.size(), 1u);
    Shop().SelectCar(-1);  // refused: the selection and the materials stay
    EXPECT_EQ(look->temporalMaterials.size(), 1u);
    Shop().SelectCar(0);
    EXPECT_TRUE(look->temporalMaterials.empty());
}

TEST_F(ShopTest, AddingConsumablesShowsTheNewStockOnTheHud) {
    LoadMenu();
    struct Case {
        const char* name;
        std::function<void(ShopCharacter&)> add;
        std::function<int(const ShopCharacter&)> owned;
        const int GUIController::*shown;
    };
    const Case cases[] = {
        {"Impulses", [](ShopCharacter& s) { s.AddImpulses(2); }, &ShopCharacter::GetImpulsesOwned,
         &GUIController::impulseAmount},
        {"Shields", [](ShopCharacter& s) { s.AddShields(2); }, &ShopCharacter::GetShieldsOwned,
         &GUIController::shieldAmount},
        {"FullMultiplys", [](ShopCharacter& s) { s.AddFullMultiplys(2); }, &ShopCharacter::GetFullMultiplysOwned,
         &GUIController::fullMultiplyAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.add(Shop());
        // No frame is stepped after the add, so the HUD amount has to be refreshed within the call
        // itself.
        EXPECT_EQ(GUIController::Instance()->*c.shown, c.owned(Shop()));
        // A lower bound, so stock held before the add does not matter.
        EXPECT_GE(c.owned(Shop()), 2);
    }
}

struct SavedMissionCase {
    int saved;
    int current;
};

class CollectMissionLoadTest : public ShopTest, public ::testing::WithParamInterface<SavedMissionCase> {};

// The shipped scene lists three collect missions; an index beyond them reads as the nearest.
TEST_P(CollectMissionLoadTest, TheSavedMissionIsCurrentWhenTheListHasIt) {
    // The time is one day ahead of the local clock, so it still lies in the future when the menu
    // loads.
    GameData::SaveTimeCollectMission(engine::Clock::LocalNowTicks() + engine::Clock::TicksPerDay);
    GameData::SaveCollectMission(GetParam().saved);
    GameData::SaveCollectAmount(4);
    LoadMenu();

    EXPECT_EQ(CollectMission::instance->GetCurrentMission(), GetParam().current);
    EXPECT_EQ(CollectMission::instance->GetCurrentAmount(), 4);
}

// With three missions the last index is 2, so a saved 3 reads as 2. The lower limit is -1 and not
// 0, so -5 reads as -1.
INSTANTIATE_TEST_SUITE_P(Saved, CollectMissionLoadTest,
                         ::testing::Values(SavedMissionCase{0, 0}, SavedMissionCase{2, 2}, SavedMissionCase{3, 2},
                                           SavedMissionCase{-5, -1}));

}  // namespace
