/*
 * Runs GUIController::CheckLoaded on controllers whose four store label lists are filled by hand,
 * to pin the rule that a list may be longer than its catalogue pack list but not shorter. The
 * wanted lengths come from the PurchasesManager catalogue, so the test keeps fitting when packs
 * are added or removed. A list that is one short must raise a DataError naming both the scene file
 * and the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "game/meta/PurchasesManager.h"
#include "game/ui/GUIController.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

class GUIControllerPackLabelsCheckTest : public testing_support::ShippedDataFixture {};

TEST_F(GUIControllerPackLabelsCheckTest, EachStoreLabelListNeedsOneLabelPerCataloguePack) {
    const Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    const std::size_t coins = catalogue.coinPacks.size();
    const std::size_t bills = catalogue.buckPacks.size();
    // Both counts must be above zero, because the short lists are sized coins - 1 and bills - 1
    // and an unsigned 0 - 1 would wrap to a huge length.
    ASSERT_GT(coins, 0u);
    ASSERT_GT(bills, 0u);
    using Labels = std::vector<engine::UILabel*> GUIController::*;
    struct Case {
        const char* field;  // the list one short; null: every list full, and one longer is fine
        Labels list;
    };
    const Case cases[] = {
        {nullptr, nullptr},
        {"buyCoinsAmount", &GUIController::buyCoinsAmount},
        {"buyCoinsPrice", &GUIController::buyCoinsPrice},
        {"buyBillsAmount", &GUIController::buyBillsAmount},
        {"buyBillsPrice", &GUIController::buyBillsPrice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field ? c.field : "all full");
        GUIController gui;
        // One label too many on purpose, so the all-full case also shows that a surplus is
        // accepted.
        gui.buyCoinsAmount.assign(coins + 1, nullptr);
        gui.buyCoinsPrice.assign(coins, nullptr);
        gui.buyBillsAmount.assign(bills, nullptr);
        gui.buyBillsPrice.assign(bills, nullptr);
        // Refills just the list under test with one label too few, leaving the other three valid,
        // so the error can come from that list alone. With 6 coin packs, for example, a coin list
        // gets 5 labels.
        if (c.list) (gui.*c.list).assign(c.list == &GUIController::buyCoinsAmount || c.list == &GUIController::buyCoinsPrice
                                             ? coins - 1
                                             : bills - 1,
                                         nullptr);
        engine::LoadContext ctx;
        ctx.file = "scenes/GamePlay.json";
        if (!c.field) {
            EXPECT_NO_THROW(gui.CheckLoaded(ctx));
            continue;
        }
        try {
            gui.CheckLoaded(ctx);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("scenes/GamePlay.json"), std::string::npos) << what;
            // The quoted form with the leading dot pins the exact field, so an error about another
            // list does not pass.
            EXPECT_NE(what.find(std::string("field '.") + c.field + "'"), std::string::npos) << what;
        }
    }
}

}  // namespace
