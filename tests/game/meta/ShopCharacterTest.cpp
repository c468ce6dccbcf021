#include <gtest/gtest.h>

#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class ShopSelectionTest : public testing_support::GameSceneFixture,
                          public ::testing::WithParamInterface<int> {};

TEST_P(ShopSelectionTest, ASavedVehicleOutsideTheCatalogueSelectsTheNearestOne) {
    GameData::SaveSelectPlayer(GetParam());
    LoadMenu();

    const int vehicles = static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
    const int selected = ShopCharacter::Instance()->GetSelectedCar();
    EXPECT_EQ(selected, GetParam() < 0 ? 0 : vehicles - 1);
    EXPECT_NE(ShopCharacter::Instance()->GetPlayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SavedIndexes, ShopSelectionTest, ::testing::Values(-1, 1, 42));

}  // namespace
