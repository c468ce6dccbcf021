/*
 * Checks how the upgrade price tables are completed when their object wakes: an empty table takes
 * the generic one, a filled table is kept, and entries are matched to the vehicle catalogue by
 * index. A second test calls the load check directly, to show that a list shorter than the
 * catalogue is rejected.
 */
#include <gtest/gtest.h>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "game/meta/PurchasesManager.h"
#include "game/ui/UpgradesCost.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

class UpgradesCostTest : public testing_support::ShippedDataFixture {};

TEST_F(UpgradesCostTest, EmptyTablesTakeTheGenericOnesAndEveryEntryItsVehiclesId) {
    const auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    engine::GameObject* go = Make("Costs");
    // The tables are filled in while the object is inactive, because activation is what triggers
    // the completion.
    go->SetActive(false);
    auto* costs = go->AddComponent<UpgradesCost>();
    costs->genericNitroLevels = {{100, Purchases::CurrencyType::Coin}, {200, Purchases::CurrencyType::Buck}};
    costs->genericShieldLevels = {{300, Purchases::CurrencyType::Coin}};
    costs->cars.resize(vehicles.size() + 1);  // one more than the catalogue: left alone
    // Only this one table is filled, so the same entry must keep its shield price of 7 and still
    // take the generic nitro levels.
    costs->cars[1].shieldLevels = {{7, Purchases::CurrencyType::Buck}};
    go->SetActive(true);
    StepFrames(1);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_EQ(costs->cars[i].analyticsId, vehicles[i].id);
        ASSERT_EQ(costs->cars[i].nitroLevels.size(), 2u);
        EXPECT_EQ(costs->cars[i].nitroLevels[1].priceType, Purchases::CurrencyType::Buck);
        EXPECT_TRUE(costs->cars[i].multiplierLevels.empty());  // an empty generic table stays empty
    }
    EXPECT_EQ(costs->cars[0].shieldLevels[0].price, 300);
    EXPECT_EQ(costs->cars[1].shieldLevels.size(), 1u);  // its own table is kept
    EXPECT_EQ(costs->cars[1].shieldLevels[0].price, 7);
    EXPECT_TRUE(costs->cars.back().analyticsId.empty());
}

TEST_F(UpgradesCostTest, FewerEntriesThanVehiclesIsADataError) {
    UpgradesCost costs;
    costs.cars.resize(Purchases::PurchasesManager::Instance()->Vehicles().size() - 1);
    engine::LoadContext ctx;
    EXPECT_THROW(costs.CheckLoaded(ctx), engine::DataError);
    // One more entry makes the list exactly as long as the catalogue, the smallest size accepted.
    costs.cars.emplace_back();
    EXPECT_NO_THROW(costs.CheckLoaded(ctx));
}

}  // namespace
