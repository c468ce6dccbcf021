/*
 * Exercises the shop's money paths in the menu scene: paying in coins or bucks, being offered a
 * pack when short, and buying consumables, upgrades, mission skips and vehicles, along with box
 * prizes and the timed free box. A typical test sets the balances in GameData, calls the shop,
 * then compares balances, saved progress and the analytics events found in the captured log. Pack
 * offers need the store, so the shared fixture can connect the shipped one, and its TearDown
 * undoes the dialog, the plugin and the fixed clock. The parameterized fixtures hold the tables of
 * price gaps, box draws and platforms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/platform/services/StoreCatalog.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "engine/ui/UILabel.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Purchases::CurrencyType;

class ShopEconomyTest : public testing_support::GameSceneFixture {
protected:
    // An open dialog is cancelled while the scene still exists, and the plugin goes before the
    // base fixture is torn down. The clock is global state, so a time fixed by one test would
    // otherwise carry over into the next.
    void TearDown() override {
        if (GUIController::Instance() && GUIController::Instance()->IsPanelDialog()) Dialog::OnDialogCancel();
        plugin_.reset();
        engine::Clock::UseSystem();
        GameSceneFixture::TearDown();
    }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    static Purchases::PurchasesManager& Catalogue() { return *Purchases::PurchasesManager::Instance(); }
    static GUIController& Gui() { return *GUIController::Instance(); }

    // The shipped store, connected with its product details as the services hub leaves it.
    void ConnectStore() {
        plugin_ = std::make_unique<engine::ServicesPlugin>(engine::StoreCatalog::Load(),
                                                           dir_.path() / engine::ServicesPlugin::kFileName,
                                                           engine::PluginOptions{});
        // Products are registered before the store is loaded, from both pack lists, so that
        // details can be requested for coin and buck packs alike.
        for (const auto* packs : {&Catalogue().coinPacks, &Catalogue().buckPacks})
            for (const Purchases::Pack& pack : *packs) Orvane::Bridge::addProduct(pack.id);
        Orvane::Bridge::loadStore();
        StepFrames(1);
        // The listener is in place before the details are requested, and a frame is stepped after
        // each request to let its answer arrive.
        Orvane::Bridge::addEventListener(Orvane::Bridge::RetrieveProductFinished);
        Orvane::Bridge::RetrieveProducDetails();
        StepFrames(1);
        ASSERT_TRUE(Orvane::Bridge::IsConnected() && Orvane::Bridge::IsStoreLoaded());
    }
    // Bills are the balance behind CurrencyType::Buck.
    static void SetBalances(int coins, int bills) {
        GameData::SaveCoin(coins);
        GameData::SaveBill(bills);
    }

private:
    // Declared before plugin_ and therefore destroyed after it, so the directory holding the
    // plugin's file outlasts the plugin.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

TEST_F(ShopEconomyTest, APriceIsPaidOnlyInItsOwnCurrencyAndAShortPlayerIsChargedNothing) {
    LoadMenu();
    // Too few coins for a price of 500 but plenty of bucks, so a payment taken from the wrong
    // balance would show.
    SetBalances(300, 1000);
    testing_support::LogCapture log;

    EXPECT_FALSE(Shop().TryToBuyWithGameCurrency(CurrencyType::Coin, 500, "Item", "Here"));
    EXPECT_EQ(GameData::LoadCoin(), 300);
    EXPECT_EQ(GameData::LoadBill(), 1000);
    // The affiliation is kept even though the purchase was refused.
    EXPECT_EQ(Shop().CurrentAffiliation(), "Here");
    // The store is not ready here: the one-button dialog names the gap.
    ASSERT_TRUE(Gui().IsPanelDialog());
    EXPECT_NE(Gui().dialogMessage, nullptr);

    EXPECT_TRUE(Shop().TryToBuyWithGameCurrency(CurrencyType::Buck, 500, "Item", "Here"));
    EXPECT_EQ(GameData::LoadBill(), 500);
    EXPECT_EQ(GameData::LoadCoin(), 300);
    // Real money is refused even at price 0, since neither game balance can pay for it.
    EXPECT_FALSE(Shop().TryToBuyWithGameCurrency(CurrencyType::RealMoney, 0, "Item", "Here"));
    const auto events = testing_support::AnalyticsEventsIn(log);
    // Three attempts leave one event, because the two refusals log nothing. It joins the item name
    // and the signed amount, then gives the balance left: 1000 - 500 = 500.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (testing_support::AnalyticsEvent{"BucksBalanceChange", "Item-500", "500"}));
}

TEST_F(ShopEconomyTest, BalanceChangesAreSignedInTheirAnalyticsAndZeroStillCounts) {
    LoadMenu();
    SetBalances(100, 0);
    testing_support::LogCapture log;
    // A change of zero is logged as well, with an explicit plus sign and the unchanged balance of
    // 100.
    Shop().AddCoins(0, "Pack");
    Shop().AddCoins(200, "Safe");
    // Nothing stops the balance at zero here: 0 - 3 is stored and reported as -3.
    Shop().AddBills(-3, "SaveMe");
    EXPECT_EQ(testing_support::AnalyticsEventsIn(log),
              (std::vector<testing_support::AnalyticsEvent>{{"CoinsBalanceChange", "Pack+0", "100"},
                                                           {"CoinsBalanceChange", "Safe+200", "300"},
                                                           {"BucksBalanceChange", "SaveMe-3", "-3"}}));
}

struct OfferCase {
    const char* name;
    int balance;
    int price;
    const char* offered;  // null: no pack covers the gap
};

class ShopOfferTest : public ShopEconomyTest, public ::testing::WithParamInterface<OfferCase> {};

// Shipped coin packs: 1000, 5000, 12000, 30000, 80000; the search starts at index 1.
TEST_P(ShopOfferTest, TheFirstCoinPackFromIndexOneThatCoversThePriceIsOffered) {
    const OfferCase& c = GetParam();
    LoadMenu();
    ConnectStore();
    SetBalances(c.balance, 0);
    GameData::SavePackageToBuy("");

    EXPECT_FALSE(Shop().TryToBuyWithGameCurrency(CurrencyType::Coin, c.price, "Quimbs_x", "Cars"));
    EXPECT_EQ(GameData::LoadCoin(), c.balance);
    // With the store connected and no pack large enough, no dialog opens, unlike the case above
    // where the store is not ready.
    if (!c.offered) {
        EXPECT_FALSE(Gui().IsPanelDialog());
        return;
    }
    ASSERT_TRUE(Gui().IsPanelDialog());
    EXPECT_EQ(GameData::LoadPackageToBuy(), c.offered);
    // The message has to name both the pack's store price and the missing amount, such as 50 for a
    // balance of 1000 and a price of 1050.
    EXPECT_NE(Gui().dialogMessage->text().find(Orvane::Bridge::getProductLocalizedPrice(c.offered)), std::string::npos)
        << Gui().dialogMessage->text();
    EXPECT_NE(Gui().dialogMessage->text().find(std::to_string(c.price - c.balance)), std::string::npos);

    // Confirming the dialog starts the store purchase, which shows as the buying flag, and closes
    // the dialog.
    Dialog::OnDialogDone();
    EXPECT_TRUE(Shop().buying);
    EXPECT_FALSE(Gui().IsPanelDialog());
}

// A gap of 50 would fit the 1000 pack, but index 0 is not searched, so the 5000 pack is offered. A
// price of 5000 is covered exactly by that same pack, 5001 moves on to the 12000 pack, and 80001
// is more than the largest one holds.
INSTANTIATE_TEST_SUITE_P(
    Gaps, ShopOfferTest,
    ::testing::Values(OfferCase{"ShortByFiftySkipsPackZero", 1000, 1050, "com.tq.marrowfen.coins_02"},
                      OfferCase{"ExactlyCovered", 0, 5000, "com.tq.marrowfen.coins_02"},
                      OfferCase{"NextPackUp", 0, 5001, "com.tq.marrowfen.coins_03"},
                      OfferCase{"NoPackCovers", 0, 80001, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopEconomyTest, ConsumablesStopAtTheCapAndChargeTheirPriceOtherwise) {
    LoadMenu();
    SetBalances(10000, 100);
    const int cap = GameController::Instance()->consumibleItemsMax;
    Shop().SetImpulsesOwned(cap);
    // The balance would easily pay for this, so the refusal comes from the cap alone, and no
    // dialog opens as it does for a short player.
    EXPECT_FALSE(Shop().BuyImpulse(0));
    EXPECT_EQ(GameData::LoadCoin(), 10000);
    EXPECT_FALSE(Gui().IsPanelDialog());

    testing_support::LogCapture log;
    Shop().SetImpulsesOwned(0);
    EXPECT_TRUE(Shop().BuyImpulse(0));
    EXPECT_TRUE(Shop().BuyFullMultiply(0));
    EXPECT_EQ(GameData::LoadImpulses(), 1);
    EXPECT_EQ(GameData::LoadFullMultiplys(), 1);
    EXPECT_EQ(GameData::LoadCoin(), 10000 - Shop().impulse.price);
    EXPECT_EQ(GameData::LoadBill(), 100 - Shop().fullMultiply.price);
    const auto events = testing_support::AnalyticsEventsIn(log);
    // Each purchase logs two events, which puts the pur_ events at 1 and 3. The impulse is paid in
    // coins and the multiplier in bucks.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], (testing_support::AnalyticsEvent{"pur_Item_SpeedBoost", std::to_string(Shop().impulse.price), "Coin"}));
    EXPECT_EQ(events[3], (testing_support::AnalyticsEvent{"pur_Item_Multiplier", std::to_string(Shop().fullMultiply.price), "Buck"}));
}

TEST_F(ShopEconomyTest, AnUpgradePastTheTableCostsTheLastPriceAndAtTheMaximumNothing) {
    LoadMenu();
    SetBalances(1000000, 0);
    Purchases::VehicleData& car = Catalogue().vehicles[1];
    const int last = Shop().nitroLevels.back().price;
    struct Case {
        int saved;
        bool bought;
        int charged;
    };
    const int table = static_cast<int>(Shop().nitroLevels.size());
    // The maximum is raised two levels above the price table, so there are levels that can be
    // bought but have no price of their own.
    car.nitroMaxLevel = table + 2;
    // The table has one price per level from 0 to table - 1. Level table has none and pays the
    // last price, table + 2 is the maximum and is refused, and table + 5 is already beyond it and
    // is refused too.
    for (const Case& c : {Case{0, true, Shop().nitroLevels[0].price}, Case{table, true, last},
                          Case{table + 2, false, 0}, Case{table + 5, false, 0}}) {
        SCOPED_TRACE(c.saved);
        // The level comes first and the vehicle second. The saved level and the catalogue's copy
        // are set together so that they agree before the upgrade.
        GameData::SaveNitroLevel(c.saved, 1);
        car.nitroLevel = c.saved;
        // Read afresh on each pass, because earlier passes have already spent coins.
        const int before = GameData::LoadCoin();
        EXPECT_EQ(Shop().UpgradeNitro(1), c.bought);
        EXPECT_EQ(before - GameData::LoadCoin(), c.charged);
        // A refused upgrade leaves the saved level as it is, even above the maximum: table + 5 is
        // not cut back.
        EXPECT_EQ(GameData::LoadNitroLevel(1), c.bought ? c.saved + 1 : c.saved);
    }
    car.nitroMaxLevel = 10;
}

TEST_F(ShopEconomyTest, SkippingAMissionChargesItsEntryOnceAndADoneMissionNothing) {
    LoadMenu();
    SetBalances(100000, 0);
    Missions::Instance()->missionGroup = 2;  // first mission 6
    testing_support::LogCapture log;
    // The argument is the position within the group: 6 + 1 gives mission 7, which uses
    // missionPrice[7]. The analytics name counts from one, hence pur_SkipMission_8.
    Shop().BuyMission(1);
    const int price = Shop().missionPrice[7];
    EXPECT_EQ(GameData::LoadCoin(), 100000 - price);
    EXPECT_TRUE(GameData::LoadMissionDone(7));
    // The mission is done by now, and 500 lies outside the list. Neither call charges or logs
    // anything, so the event count stays at 2.
    Shop().BuyMission(1);
    Shop().BuyMission(500);
    EXPECT_EQ(GameData::LoadCoin(), 100000 - price);
    const auto events = testing_support::AnalyticsEventsIn(log);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (testing_support::AnalyticsEvent{"pur_SkipMission_8", std::to_string(price), "Coin"}));
}

struct BoxCase {
    const char* name;
    // The first draw, r, selects the kind of prize; the second, a, selects how many of a
    // consumable are given.
    float r;
    int a;
    bool capped;  // every consumable at the cap
    bool allCarsOwned;
    ShopCharacter::BoxItem item;
    int amount;  // -1: a vehicle index
};

class BoxPrizeTest : public ShopEconomyTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxPrizeTest, TheDrawPicksTheFirstRowThatHolds) {
    const BoxCase& c = GetParam();
    LoadMenu();
    const int cap = GameController::Instance()->consumibleItemsMax;
    // With all three at the cap no consumable row can hold, so the draw has to move on to another
    // prize.
    if (c.capped) {
        Shop().SetShieldsOwned(cap);
        Shop().SetImpulsesOwned(cap);
        Shop().SetFullMultiplysOwned(cap);
    }
    // Unlocking the whole catalogue leaves no vehicle to win, which turns the car draw into the
    // coin superpack.
    if (c.allCarsOwned)
        for (int i = 0; i < static_cast<int>(Catalogue().vehicles.size()); ++i) Catalogue().vehicles[static_cast<std::size_t>(i)].isUnLocked = true;
    const ShopCharacter::BoxItemInfo prize = Shop().GrantBoxPrize(c.r, c.a);
    EXPECT_EQ(prize.item, c.item);
    // For a vehicle the amount is its index, which the table cannot know in advance, so the checks
    // below look at which vehicle was won instead.
    if (c.amount >= 0) {
        EXPECT_EQ(prize.amount, c.amount);
        return;
    }
    const Purchases::VehicleData& won = Catalogue().vehicles[static_cast<std::size_t>(prize.amount)];
    // A vehicle sold for real money must not come out of a box.
    EXPECT_NE(won.currency, CurrencyType::RealMoney);
    EXPECT_TRUE(GameData::LoadUnlockCarBox(prize.amount));
    EXPECT_TRUE(GameData::LoadUnlockCar(prize.amount));
    // Init runs again before the last check, so the unlock has to survive a reload.
    Shop().Init();
    EXPECT_TRUE(Shop().IsPlayerUnlocked(prize.amount));
}

using Box = ShopCharacter::BoxItem;
// The first two rows sit on a tier edge: 35 gives one shield and 36 gives two. In the same way 91
// gives four impulses and 92 gives five multipliers. At 71 with the consumables capped the prize
// is 200 coins. A draw of 99.5 is still a vehicle, while 100 is the buck superpack.
INSTANTIATE_TEST_SUITE_P(
    Draws, BoxPrizeTest,
    ::testing::Values(BoxCase{"ShieldTierOne", 10, 35, false, false, Box::Shield, 1},
                      BoxCase{"ShieldTierTwo", 10, 36, false, false, Box::Shield, 2},
                      BoxCase{"ImpulseTierFour", 30, 91, false, false, Box::Impulse, 4},
                      BoxCase{"MultiplierTierFive", 50, 92, false, false, Box::FullMultiply, 5},
                      BoxCase{"CappedConsumablesGiveCoins", 71, 0, true, false, Box::Coin, 200},
                      BoxCase{"Coins", 90, 100, false, false, Box::Coin, 5000},
                      BoxCase{"Bills", 95, 60, false, false, Box::Bill, 5},
                      BoxCase{"Car", 99.5f, 0, false, false, Box::Car, -1},
                      BoxCase{"EveryCarOwnedGivesTheCoinSuperpack", 99.5f, 0, false, true, Box::Superpack_Coins, 50000},
                      BoxCase{"BillSuperpack", 100, 0, false, false, Box::Superpack_Bills, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopEconomyTest, BuyingVehiclesPaysOwnedOnesNothingAndAStoreOneWaitsForTheStore) {
    LoadMenu();
    const auto& vehicles = Catalogue().vehicles;
    // The balance equals the price, so this also shows that an exact amount is enough and leaves
    // 0.
    SetBalances(vehicles[1].price, 0);
    testing_support::LogCapture log;

    Shop().BuyCar(1);  // affordable
    EXPECT_EQ(Shop().GetSelectedCar(), 1);
    EXPECT_TRUE(GameData::LoadUnlockCar(1));
    EXPECT_EQ(GameData::LoadCoin(), 0);

    Shop().BuyCar(2);  // short: refused, nothing charged, still on 1
    EXPECT_EQ(Shop().GetSelectedCar(), 1);
    EXPECT_FALSE(Shop().IsPlayerUnlocked(2));

    Shop().BuyCar(0);  // owned
    EXPECT_EQ(Shop().GetSelectedCar(), 0);

    // A vehicle sold in the store only starts a purchase: buying is set, while the selection stays
    // on 0 and no coins move.
    Shop().BuyCar(5);  // a store vehicle
    EXPECT_TRUE(Shop().buying);
    EXPECT_EQ(Shop().GetSelectedCar(), 0);
    EXPECT_EQ(GameData::LoadCoin(), 0);
    const auto events = testing_support::AnalyticsEventsIn(log);
    // A lower bound, as only the vehicle paid for with coins is examined. Its event numbers
    // vehicles from one, so index 1 appears as pur_2.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], (testing_support::AnalyticsEvent{"pur_2_Quimbs_car_01", std::to_string(static_cast<int>(vehicles[1].price)), "Coin"}));
}

TEST_F(ShopEconomyTest, TheFreeBoxWaitsItsPeriodStopsAtItsMaximumAndResetsADayLater) {
    const std::int64_t ten = engine::Clock::TicksFromUnixSeconds(1'800'000'000.0);
    // The clock is fixed before the menu loads, so the shop and the test count from the same
    // instant.
    engine::Clock::SetFixed(ten);
    LoadMenu();
    EXPECT_TRUE(Shop().IsFreeBoxAvailable());  // never used

    Shop().UseFreeBox();
    EXPECT_TRUE(Gui().IsPanelReward());
    // Exactly 30 minutes is not yet enough and one tick more is, so the wait has to be strictly
    // exceeded.
    engine::Clock::SetFixed(ten + 30 * engine::Clock::TicksPerMinute);
    EXPECT_FALSE(Shop().IsFreeBoxAvailable());
    engine::Clock::SetFixed(ten + 30 * engine::Clock::TicksPerMinute + 1);
    EXPECT_TRUE(Shop().IsFreeBoxAvailable());

    // One below the maximum, so the next use reaches it. Ten hours is well past the 30 minute
    // wait, which leaves the count as the only reason for the refusal.
    GameData::SaveFreeBoxCount(Shop().maxFreeBoxes - 1);
    Shop().UseFreeBox();
    engine::Clock::SetFixed(ten + 10 * engine::Clock::TicksPerHour);
    EXPECT_FALSE(Shop().IsFreeBoxAvailable());
    Shop().Init();
    EXPECT_TRUE(Shop().MaxFreeBoxes());
    // The last use was at 30 minutes and one tick, so this is just over 25 hours later. More than
    // a day has passed, and Init sets the count back to 0.
    engine::Clock::SetFixed(ten + 31 * engine::Clock::TicksPerMinute + 25 * engine::Clock::TicksPerHour);
    Shop().Init();
    EXPECT_EQ(GameData::LoadFreeBoxCount(), 0);
    EXPECT_TRUE(Shop().IsFreeBoxAvailable());
}

TEST_F(ShopEconomyTest, SaveMeAfterABucksPackActsOnlyWhileTheOfferIsOpen) {
    LoadMenu();
    testing_support::LogCapture log;
    Shop().DoSaveMe();
    EXPECT_FALSE(log.Contains("save-me pay button"));
    // Opening the panel is the only change between the two calls, so it decides whether the
    // payment is acted on.
    Gui().panelSaveMe->SetActive(true);
    Shop().DoSaveMe();
    EXPECT_TRUE(log.Contains("save-me pay button"));
}

}  // namespace

namespace {

struct VideoCase {
    const char* name;
    engine::RuntimePlatform platform;
    bool dialog;   // no video ready on a phone: the no-video dialog
    bool granted;  // off phones the free box is granted at once
};

class FreeBoxPlatformTest : public ShopEconomyTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(FreeBoxPlatformTest, TheFreeBoxAndTheSaveMeVideoFollowThePlatformAndTheVideo) {
    const VideoCase& c = GetParam();
    LoadMenu();
    engine::Application::SetPlatform(c.platform);
    testing_support::LogCapture log;
    Shop().FreeBox();
    EXPECT_EQ(Gui().IsPanelDialog(), c.dialog);
    if (c.dialog) {
        EXPECT_EQ(Gui().dialogTitle->text(), TranslationsManager::Instance()->GetTranslationWithFullId("TEXTOS/TEXTO_27"));
    }
    EXPECT_EQ(GameData::LoadFreeBoxCount(), c.granted ? 1 : 0);
    EXPECT_EQ(Gui().IsPanelReward(), c.granted);
    // Closes the free box dialog first, so a dialog found at the end can only come from the
    // save-me video.
    if (Gui().IsPanelDialog()) Dialog::OnDialogDone();
    Shop().FreeSaveMe();
    // Off phones both calls pay out without a video; on a phone with none ready, neither does.
    EXPECT_EQ(log.Contains("the save-me video paid"), c.granted);
    EXPECT_EQ(Gui().IsPanelDialog(), c.dialog);
}

INSTANTIATE_TEST_SUITE_P(Platforms, FreeBoxPlatformTest,
                         ::testing::Values(VideoCase{"PhoneWithoutVideo", engine::RuntimePlatform::Android, true, false},
                                           VideoCase{"Desktop", engine::RuntimePlatform::LinuxPlayer, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
