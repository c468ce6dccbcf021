/*
 * Plays one shop session from start to end and then checks that a second world finds it as it was
 * left. The first world opens a preferences file, connects the store, spends a balance that covers
 * exactly three purchases and is offered a pack for the fourth. The plugin and the preferences are
 * then closed, the fixture is torn down and set up by hand, and the same file is opened again
 * before the game loads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ShopScriptedRunTest : public testing_support::GameSceneFixture {
protected:
    // Runs twice in the test below, once by hand and once by the framework, so it has to cope with
    // a plugin_ that is already empty, which reset allows.
    void TearDown() override {
        plugin_.reset();
        engine::PlayerPrefs::Close();
        GameSceneFixture::TearDown();
    }
    std::filesystem::path PrefsFile() const { return dir_.path() / "prefs.sqlite"; }
    // The shipped store connected with its product details, as the services hub leaves it.
    void ConnectStore() {
        plugin_ = std::make_unique<engine::ServicesPlugin>(engine::StoreCatalog::Load(),
                                                           dir_.path() / engine::ServicesPlugin::kFileName,
                                                           engine::PluginOptions{});
        for (const Purchases::Pack& pack : Purchases::PurchasesManager::Instance()->coinPacks)
            Orvane::Bridge::addProduct(pack.id);
        Orvane::Bridge::loadStore();
        StepFrames(1);
        Orvane::Bridge::addEventListener(Orvane::Bridge::RetrieveProductFinished);
        Orvane::Bridge::RetrieveProducDetails();
        StepFrames(1);
    }

    // A member of the fixture, so the directory and the preferences file in it last through the
    // TearDown called by hand.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

TEST_F(ShopScriptedRunTest, BuysWhatItCanIsOfferedAPackForTheRestAndASecondWorldReadsItAsLeft) {
    // Opened before the menu loads, so what the session saves ends up in the file.
    engine::PlayerPrefs::Open(PrefsFile());
    LoadMenu();
    ConnectStore();
    ShopCharacter& shop = *ShopCharacter::Instance();
    auto& vehicles = Purchases::PurchasesManager::Instance()->vehicles;
    // The exact sum of the three purchases below, so the balance ends at 0 and any wrong charge
    // shows.
    const int coins = shop.impulse.price + static_cast<int>(vehicles[1].price) + shop.nitroLevels[0].price;
    GameData::SaveCoin(coins);
    GameData::SaveBill(7);

    ASSERT_TRUE(shop.BuyImpulse(0));
    shop.BuyCar(1);
    ASSERT_TRUE(shop.UpgradeNitro(1));
    EXPECT_EQ(shop.GetSelectedCar(), 1);
    EXPECT_TRUE(vehicles[1].vehicleInstance->activeSelf()) << "staged in the menu";
    EXPECT_EQ(GameData::LoadCoin(), 0);

    shop.BuyCar(2);  // dearer: refused, nothing charged, the first covering pack from index 1 offered
    EXPECT_EQ(GameData::LoadCoin(), 0);
    EXPECT_EQ(shop.GetSelectedCar(), 1);
    ASSERT_TRUE(GUIController::Instance()->IsPanelDialog());
    const std::string offered = GameData::LoadPackageToBuy();
    EXPECT_EQ(offered, "com.tq.marrowfen.coins_03");  // 5000 (index 1) falls short of 6000
    EXPECT_NE(GUIController::Instance()->dialogMessage->text().find(Orvane::Bridge::getProductLocalizedPrice(offered)),
              std::string::npos);
    // The search above would also accept the plain word BUY, so this makes sure the text is a
    // price from the product details.
    EXPECT_NE(Orvane::Bridge::getProductLocalizedPrice(offered), "BUY");
    Dialog::OnDialogDone();
    EXPECT_TRUE(shop.buying);

    // The file is closed before the second world opens it again.
    plugin_.reset();
    engine::PlayerPrefs::Close();
    TearDown();
    SetUp();
    engine::PlayerPrefs::Open(PrefsFile());
    LoadGame();
    ShopCharacter& again = *ShopCharacter::Instance();
    EXPECT_TRUE(GUIController::Instance()->IsPanelIni());
    EXPECT_EQ(GameData::LoadCoin(), 0);
    // The 7 bucks were not spent, and unlike the 0 coins they cannot be mistaken for an empty
    // save, so they show that the file was read.
    EXPECT_EQ(GameData::LoadBill(), 7);
    EXPECT_EQ(again.GetImpulsesOwned(), 1);
    EXPECT_EQ(again.GetSelectedCar(), 1);
    EXPECT_TRUE(again.IsPlayerUnlocked(1));
    EXPECT_FALSE(again.IsPlayerUnlocked(2));
    EXPECT_EQ(vehicles[1].NitroLevel(), 1);
}

}  // namespace
