/*
 * Tests ownership in the shop: what a fresh install owns, how cars and packs are unlocked, what a
 * refund takes back, and how saved levels are read. Two states are in play, the flags held in the
 * catalogue and the keys saved through GameData. Calling Shop().Init() rebuilds the first from the
 * second, so the tests use it to tell a lasting unlock from one held only in memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class PurchasesManagerTest : public testing_support::GameSceneFixture {
protected:
    static Purchases::PurchasesManager& Catalogue() { return *Purchases::PurchasesManager::Instance(); }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    // The lookup gives null for an id it doesn't find, and this dereferences it, so the suffix
    // must name an existing pack.
    static Purchases::Pack& PackNamed(const std::string& suffix) {
        return *Catalogue().GetPackWithId("com.tq.marrowfen." + suffix);
    }
};

TEST_F(PurchasesManagerTest, AFreshInstallOwnsOnlyTheFreeDefaults) {
    LoadMenu();
    EXPECT_TRUE(GameData::LoadUnlockCar(0));
    EXPECT_TRUE(GameData::LoadUnlockSkin(0));
    for (int i = 1; i < static_cast<int>(Catalogue().vehicles.size()); ++i) EXPECT_FALSE(Shop().IsPlayerUnlocked(i)) << i;
    // Indexes outside the lists, -1 here and the list's size below, answer as not owned.
    EXPECT_FALSE(Shop().IsPlayerUnlocked(-1));
    EXPECT_FALSE(Shop().IsSkinUnlocked(static_cast<int>(Catalogue().characters.size())));
}

TEST_F(PurchasesManagerTest, UnlockingAllVehiclesNotifiesEachSavesNothingAndLogsNothing) {
    LoadMenu();
    int notified = 0;
    const engine::EventToken token = Catalogue().OnVehicleUnlocked.Add([&notified] { ++notified; });
    testing_support::LogCapture log;
    Catalogue().UnlockAllVehicles(false);  // as a pack unlocks them
    Catalogue().OnVehicleUnlocked.Remove(token);
    // Vehicle 0 is owned from the start, yet it is counted too: the event fires for each vehicle,
    // not just for newly unlocked ones.
    EXPECT_EQ(notified, static_cast<int>(Catalogue().vehicles.size()));
    EXPECT_TRUE(Shop().AllPlayersUnlocked());
    EXPECT_FALSE(GameData::LoadUnlockCar(1));
    EXPECT_TRUE(testing_support::AnalyticsEventsIn(log).empty());
    Shop().Init();
    EXPECT_FALSE(Shop().IsPlayerUnlocked(1));  // unsaved: gone at the next Init
}

TEST_F(PurchasesManagerTest, ABoxCarStaysOwnedThroughInitAndAReopenedStore) {
    LoadMenu();
    // A box car is saved under a key of its own, and Init has to honour that key as well as the
    // one for bought cars.
    Catalogue().UnlockCarBox(3);
    EXPECT_TRUE(GameData::LoadUnlockCarBox(3));
    Shop().Init();
    EXPECT_TRUE(Shop().IsPlayerUnlocked(3));
}

TEST_F(PurchasesManagerTest, ANonConsumablePackGrantsOnceAndAConsumableEveryTime) {
    LoadMenu();
    testing_support::LogCapture log;
    Purchases::Pack& starter = PackNamed("starterpack");
    starter.OnPackBought(true);
    EXPECT_TRUE(Shop().IsPlayerUnlocked(Catalogue().GetVehicleIndex(starter.vehicleIds.front())));
    EXPECT_EQ(GameData::LoadCoin(), starter.coinsAmount);
    EXPECT_TRUE(GameData::IsPackUnlocked(starter.gameDataId));
    starter.OnPackBought(true);  // its vehicle is owned now: only the key again
    EXPECT_EQ(GameData::LoadCoin(), starter.coinsAmount);

    Purchases::Pack& boost = PackNamed("boostpack");
    boost.OnPackBought(true);
    boost.OnPackBought(true);
    // The starter pack's impulses count once although it was bought twice, while the consumable
    // boost pack adds its amount both times.
    EXPECT_EQ(Shop().GetImpulsesOwned(), starter.impulsesAmount + 2 * boost.impulsesAmount);
    EXPECT_TRUE(log.Contains("\"BoostPack+0\"")) << log.Text();

    Shop().Init();  // the owned pack unlocks its vehicle again
    EXPECT_TRUE(Shop().IsPlayerUnlocked(Catalogue().GetVehicleIndex(starter.vehicleIds.front())));
    EXPECT_TRUE(Shop().IsStarterPackUnlocked());
}

struct RefundCase {
    const char* name;
    bool otherAllKey;     // the other unlock-all pack is owned as well
    bool savedVehicleTwo;  // "Player_2" was bought
};

// The scene and the shop helpers come from the first base, and the parameter from the second.
class UnlockAllRefundTest : public PurchasesManagerTest, public ::testing::WithParamInterface<RefundCase> {};

// Vehicle 1 is owned through the unlock-all packs alone, so it survives only if the other pack is
// owned. Vehicle 2 may also have been bought by itself, and then it stays even when no pack is
// left. Vehicle 0 is free and never goes.
TEST_P(UnlockAllRefundTest, ARefundKeepsWhatSomethingElseStillProves) {
    const RefundCase& c = GetParam();
    LoadMenu();
    Purchases::Pack& all = PackNamed("unlockall");
    all.OnPackBought(false);
    if (c.otherAllKey) PackNamed("unlockalloffer").OnPackBought(false);
    // Writes only the saved key, so the refund must consult the saved data to know that this car
    // was bought.
    if (c.savedVehicleTwo) GameData::SaveUnlockCar(true, 2);
    all.OnRefund();
    EXPECT_FALSE(GameData::IsPackUnlocked(all.gameDataId));
    EXPECT_TRUE(Shop().IsPlayerUnlocked(0));
    EXPECT_EQ(Shop().IsPlayerUnlocked(1), c.otherAllKey);
    EXPECT_EQ(Shop().IsPlayerUnlocked(2), c.otherAllKey || c.savedVehicleTwo);
    // Rebuilding from the saved data must give the same answer as the refund did in memory.
    Shop().Init();
    EXPECT_EQ(Shop().IsPlayerUnlocked(1), c.otherAllKey);
}

INSTANTIATE_TEST_SUITE_P(Refunds, UnlockAllRefundTest,
                         ::testing::Values(RefundCase{"Alone", false, false}, RefundCase{"BoughtOneToo", false, true},
                                           RefundCase{"OtherKeyOwned", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchasesManagerTest, LookupsAndPriceTexts) {
    LoadMenu();
    // Coin packs are kept in a list of their own, which this lookup doesn't search.
    EXPECT_EQ(Catalogue().GetPackWithId(Catalogue().coinPacks.front().id), nullptr);
    EXPECT_EQ(Catalogue().GetVehicleIndex("nope"), -1);
    // A copy, so the edits below leave the live catalogue alone.
    Purchases::VehicleData entry = Catalogue().vehicles[1];
    entry.priceText.clear();
    EXPECT_EQ(entry.PriceText(), "BUY");
    entry.price = 5000;
    entry.SetPriceText(false);
    EXPECT_EQ(entry.PriceText(), "5000");
    entry.currency = Purchases::CurrencyType::RealMoney;
    entry.SetPriceText(true);
    EXPECT_EQ(entry.PriceText(), "BUY");
}

// A saved level of 14 becomes 10 on the first launch of a new version, both in the catalogue and
// in storage. Without a version change the 14 is kept in both places.
TEST_F(PurchasesManagerTest, SavedLevelsAreClampedOnlyOnANewVersionsFirstLaunch) {
    for (const bool newVersion : {false, true}) {
        SCOPED_TRACE(newVersion);
        GameData::SaveNitroLevel(14, 1);
        GameData::SaveBundleVersion(newVersion ? "0.0.1-old" : "");
        LoadMenu();
        if (!newVersion) AppEventHandler::UpdateToNewVersion();
        Shop().Init();
        EXPECT_EQ(Catalogue().vehicles[1].NitroLevel(), newVersion ? 10 : 14);
        EXPECT_EQ(GameData::LoadNitroLevel(1), newVersion ? 10 : 14);
        // Each pass needs a fresh launch, so the fixture is rebuilt by hand. SetUp must follow
        // even after the last pass, because the framework calls TearDown once more when the test
        // ends.
        TearDown();
        SetUp();
    }
}

}  // namespace
