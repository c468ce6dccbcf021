/*
 * Runs purchases through the shop, the store plug-in and the hub, and checks that each is credited
 * once however the process ends. Buy sends the purchase out, the result comes back in a frame, the
 * hub credits it, and a pack is then consumed. A test begins with Start, or with Restart, which
 * reopens preferences and plug-in from the same directory and calls Start itself; whatever must
 * survive a Restart has to be saved before it. Failures and unknown products are raised directly
 * on the Bridge event, without the store.
 */
#include "game/meta/AppEventHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesEvent.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kCoins = "com.tq.marrowfen.coins_01";  // 1000 coins
constexpr const char* kBucks = "com.tq.marrowfen.bucks_01";  // 10 bucks
constexpr const char* kStarter = "com.tq.marrowfen.starterpack";
constexpr int kRealMoneyCar = 5;  // com.tq.marrowfen.car_05
constexpr int kBucksCar = 3;

// The game with the real services plug-in and preferences on files in one directory, so a
// restart can do what a kill does: queued plug-in results and unflushed preferences are
// lost, the purchases the store recorded are not.
class HubBillingTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::PlayerPrefs::Open(prefsFile_);
        // The hook counts the kill in place of ending the process, so the test lives on to start
        // again.
        engine::StoreBilling::SetKillHookForTests([this](engine::StoreKillPoint) { ++kills; });
        OpenPlugin();
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken out before the fixture goes away.
        engine::StoreBilling::SetKillHookForTests(nullptr);
        plugin_.reset();
        engine::PlayerPrefs::AbandonForTests();
        GameSceneFixture::TearDown();
    }

    void OpenPlugin(engine::StoreKillPoint killAt = engine::StoreKillPoint::None) {
        engine::PluginOptions options;
        options.storeKillAt = killAt;
        // The old plug-in is destroyed first; assigning alone would create the new one while the
        // old one still existed over the same directory.
        plugin_.reset();
        plugin_ = engine::ServicesPlugin::Create(options, dir_.path());
    }
    // The home panel, with the store connected, the details in and the pending purchases checked.
    void Start() {
        LoadMenu();
        StepFrames(4);
        engine::PlayerPrefs::Save();  // what a first start leaves behind is on disk
        // Outcomes from before this point are dropped, so finished holds those of the test's own
        // purchases. The handler belongs to the hub LoadMenu has just made, which is why each
        // Start adds it again.
        finished.clear();
        AppEventHandler::Instance()->OnTransactionFinished.Add(
            AppEventHandler::Instance(), std::function<void(bool)>([this](bool ok) { finished.push_back(ok); }));
    }
    // As the process would start again after a kill.
    void Restart(engine::StoreKillPoint killAt = engine::StoreKillPoint::None) {
        // Unsaved preferences are dropped before the file is opened again, so only what was saved
        // comes back.
        engine::PlayerPrefs::AbandonForTests();
        engine::PlayerPrefs::Open(prefsFile_);
        OpenPlugin(killAt);
        // Emptied after the old plug-in is gone and before the scene loads, so that nothing queued
        // earlier runs in the new start's frames.
        engine::MainThreadQueue::Main().Drain();
        // The flag is static and would otherwise tell the new hub that the billing handlers are
        // already registered.
        AppEventHandler::listnersAddedBilling = false;
        GameData::SaveBuyingNutsFromSaveMe(false);
        Start();
    }
    void Buy(const std::string& productId) {
        Shop().startInAppPurchase(productId);
        StepFrames(2);  // the purchase result, then its consumption's
    }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    static AppEventHandler& Hub() { return *AppEventHandler::Instance(); }
    engine::ServicesPlugin& Plugin() { return *plugin_; }

    testing_support::TempDir dir_;
    const std::filesystem::path prefsFile_ = dir_.path() / "prefs.sqlite";
    std::unique_ptr<engine::ServicesPlugin> plugin_;
    std::vector<bool> finished;
    int kills = 0;
};

TEST_F(HubBillingTest, ACoinPackIsCreditedOnceByItsResultAndConsumed) {
    Start();
    const int coins = GameData::LoadCoin();
    Buy(kCoins);
    EXPECT_EQ(GameData::LoadCoin(), coins + 1000);
    EXPECT_FALSE(Shop().buying);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(Plugin().billing().killed());
    // Fetched again, with a frame to arrive, so that the answer below reflects the store after the
    // consumption.
    Plugin().billing().RetrieveProductDetails();
    StepFrames(1);
    EXPECT_FALSE(Orvane::Bridge::IsProductPurchased(kCoins)) << "consumed, so it can be bought again";
}

// Each row: where the process dies around one coin-pack purchase, then two starts.
struct RestartRow {
    const char* name;
    engine::StoreKillPoint killAt;
    int coinsInTheDyingProcess;  // added before the end
};

class HubRestartTest : public HubBillingTest, public ::testing::WithParamInterface<RestartRow> {};

TEST_P(HubRestartTest, TheNextStartCreditsWhatTheDeadProcessDidNotAndAThirdStartNothing) {
    const RestartRow& row = GetParam();
    // The kill point has to be in the plug-in before the purchase is made, so even the first start
    // goes through Restart.
    Restart(row.killAt);
    const int coins = GameData::LoadCoin();
    Buy(kCoins);
    EXPECT_EQ(kills, row.killAt == engine::StoreKillPoint::None ? 0 : 1);
    // A kill at Purchase leaves no coins here and 1000 after the next start. A kill at Consume
    // leaves 1000 here and still 1000 after it: the pack the store holds must be consumed without
    // ending up credited twice.
    EXPECT_EQ(GameData::LoadCoin(), coins + row.coinsInTheDyingProcess);

    Restart();
    EXPECT_EQ(GameData::LoadCoin(), coins + 1000) << "exactly one credit, whichever moment the kill came";
    EXPECT_FALSE(Shop().buying);
    EXPECT_FALSE(Orvane::Bridge::IsProductPurchased(kCoins)) << "the start consumed what the store still held";
    Plugin().billing().RetrieveProductDetails();
    StepFrames(1);
    EXPECT_FALSE(Orvane::Bridge::IsProductPurchased(kCoins));

    Restart();
    EXPECT_EQ(GameData::LoadCoin(), coins + 1000) << "a third start adds nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Kills, HubRestartTest,
    ::testing::Values(RestartRow{"AfterThePurchaseBeforeItsResult", engine::StoreKillPoint::Purchase, 0},
                      RestartRow{"AfterTheGrantAtTheConsumption", engine::StoreKillPoint::Consume, 1000},
                      RestartRow{"NoKillARestartAfterTheConsumption", engine::StoreKillPoint::None, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubBillingTest, AReplayedPurchaseResultAddsNothingAndTellsNoOneAgain) {
    Start();
    std::vector<std::string> payloads;
    Plugin().Subscribe(engine::ServicesEvent::ProductPurchased,
                       [&payloads](const std::string& payload) { payloads.push_back(payload); });
    const int coins = GameData::LoadCoin();
    Buy(kStarter);  // non-consumable: the store keeps it, with its token
    // Asserted because the first payload is replayed below and has to exist.
    ASSERT_EQ(payloads.size(), 1u);
    const int afterFirst = GameData::LoadCoin();
    EXPECT_EQ(afterFirst, coins + 5000);
    // Set as if a purchase were under way, so the replay has a wait to end. It must do that
    // without a credit and without a second entry in finished.
    Shop().buying = true;
    Plugin().ReplayForTests(engine::ServicesEvent::ProductPurchased, payloads[0]);
    StepFrames(1);
    EXPECT_EQ(GameData::LoadCoin(), afterFirst);
    EXPECT_FALSE(Shop().buying);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(HubBillingTest, AnUnknownProductIsNotCreditedAndTheOutcomeIsAFailure) {
    Start();
    testing_support::LogCapture log;
    const int coins = GameData::LoadCoin();
    Shop().buying = true;
    // The event reports success, yet the outcome is false because the id matches no product. Raise
    // runs the handlers at once, so the checks need no frame step.
    Orvane::Bridge::OnTransactionComplete.Raise("", "com.tq.marrowfen.nothing", "", true);
    EXPECT_EQ(GameData::LoadCoin(), coins);
    EXPECT_FALSE(Shop().buying);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("names no product of the catalogue")) << log.Text();
}

struct FailureRow {
    const char* error;
    const char* dialogTitle;  // empty: no dialog
};

class HubFailureTest : public HubBillingTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(HubFailureTest, EachErrorShowsItsDialogOrNoneAndTheSaveMeWaitNeverFreezes) {
    const FailureRow& row = GetParam();
    Start();
    GUIController& gui = *GUIController::Instance();
    GameController& run = Run();
    GameData::SaveBuyingNutsFromSaveMe(true);
    run.pauseSaveMe = true;  // the offer waits for the purchase
    Shop().buying = true;
    // With a dialog, the saved flag and the pause last until OnDialogDone; without one, both end
    // inside this call. Either way the offer is not left waiting.
    Orvane::Bridge::OnTransactionComplete.Raise("", kBucks, row.error, false);
    EXPECT_FALSE(Shop().buying);
    EXPECT_EQ(finished, std::vector<bool>{false});
    const bool dialog = row.dialogTitle[0] != '\0';
    ASSERT_EQ(gui.IsPanelDialog(), dialog);
    if (dialog) {
        EXPECT_EQ(gui.dialogTitle->text(), TranslationsManager::Instance()->GetTranslationWithFullId(row.dialogTitle));
        EXPECT_TRUE(GameData::LoadBuyingNutsFromSaveMe()) << "the save-me purchase ends when the dialog closes";
        EXPECT_TRUE(run.pauseSaveMe);
        Dialog::OnDialogDone();
    }
    EXPECT_FALSE(GameData::LoadBuyingNutsFromSaveMe());
    EXPECT_FALSE(run.pauseSaveMe);
}

// The rows are numbered Row0 to Row9, because an empty error text cannot serve as a test name. The
// last four, Row6 to Row9, show no dialog.
INSTANTIATE_TEST_SUITE_P(
    Errors, HubFailureTest,
    ::testing::Values(FailureRow{"BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", "TEXTOS/TEXTO_37"},
                      FailureRow{"BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", "TEXTOS/TEXTO_40"},
                      FailureRow{"BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE", "TEXTOS/TEXTO_35"},
                      FailureRow{"BILLING_RESPONSE_RESULT_DEVELOPER_ERROR", "TEXTOS/TEXTO_35"},
                      FailureRow{"BILLING_RESPONSE_RESULT_ERROR", "TEXTOS/TEXTO_35"},
                      FailureRow{"BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED", "TEXTOS/TEXTO_35"},
                      FailureRow{"BILLING_RESPONSE_RESULT_USER_CANCELED", ""},
                      FailureRow{"BILLINGHELPERR_USER_CANCELLED", ""}, FailureRow{"ON_BILLING_SETUP_FINISHED", ""},
                      FailureRow{"", ""}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// The table test compares each title with the translation of the same id, so a wrong text behind
// the id would pass there. The literal titles here catch that.
TEST_F(HubBillingTest, TheFailureDialogsSayWhatTheirTermsSay) {
    Start();
    GUIController& gui = *GUIController::Instance();
    Orvane::Bridge::OnTransactionComplete.Raise("", kCoins, "BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", false);
    EXPECT_EQ(gui.dialogTitle->text(), "Already owned");
    Dialog::OnDialogDone();
    Orvane::Bridge::OnTransactionComplete.Raise("", kCoins, "BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", false);
    EXPECT_EQ(gui.dialogTitle->text(), "Store unavailable");
    Dialog::OnDialogDone();
}

TEST_F(HubBillingTest, ABucksPackBoughtFromTheSaveMeOfferWhileDeadSavesTheCarATenthOfASecondLater) {
    Start();
    StartRace();
    Race().ageless = false;
    KillPlayer();
    GUIController::Instance()->SaveMeOn(0.0f);
    ASSERT_TRUE(GUIController::Instance()->IsPanelSaveMe());
    Run().pauseSaveMe = true;  // the offer waits for the purchase
    const int bills = GameData::LoadBill();
    GameData::SaveBuyingNutsFromSaveMe(true);
    // The credit and the cleared flag come within the two frames of Buy, about 0.03 seconds, which
    // is too early for the save-me itself, so the pause still holds below.
    Buy(kBucks);
    EXPECT_EQ(GameData::LoadBill(), bills + 10);
    EXPECT_FALSE(GameData::LoadBuyingNutsFromSaveMe());
    EXPECT_TRUE(Run().pauseSaveMe) << "the save-me waits a tenth of a second";
    StepSeconds(0.1);
    EXPECT_FALSE(Run().pauseSaveMe) << "the save-me went ahead";
}

TEST_F(HubBillingTest, ABucksPackBoughtAfterTheRunIsOnlyCredited) {
    Start();
    const int bills = GameData::LoadBill();
    GameData::SaveBuyingNutsFromSaveMe(true);
    Buy(kBucks);
    // Twice the save-me delay, so a revival would have shown by now. With no run to save, the flag
    // is still cleared and the bucks are the only gain.
    StepSeconds(0.2);
    EXPECT_EQ(GameData::LoadBill(), bills + 10);
    EXPECT_FALSE(GameData::LoadBuyingNutsFromSaveMe());
    EXPECT_FALSE(Run().IsPlaying());
}

TEST_F(HubBillingTest, ASecondHubInTheProcessRegistersAndConnectsNothingAgain) {
    std::vector<std::string> setUps;
    Start();
    // Subscribed after Start, so the first hub's set-up is not recorded and a payload here would
    // come from the second.
    Plugin().Subscribe(engine::ServicesEvent::BillingSetupFinished,
                       [&setUps](const std::string& payload) { setUps.push_back(payload); });
    auto* second = Make("SecondHub")->AddComponent<AppEventHandler>();
    StepFrames(3);
    EXPECT_TRUE(setUps.empty());
    EXPECT_FALSE(second->checkPurchases);
    world().DestroyImmediate(second->gameObject());
    // The first hub's handlers stay: a purchase is still credited, once.
    const int coins = GameData::LoadCoin();
    Buy(kCoins);
    EXPECT_EQ(GameData::LoadCoin(), coins + 1000);
}

// ---- reconciliation at start ----

TEST_F(HubBillingTest, ARealMoneyVehicleTheStoreNoLongerReportsIsRefundedUnlessWonFromABox) {
    struct Row {
        bool wonFromBox;
        bool ownedAfter;
    };
    for (const Row row : {Row{false, false}, Row{true, true}}) {
        SCOPED_TRACE(row.wonFromBox ? "won from a box" : "bought");
        // Unlocked in the preferences alone, so the store has no purchase to report. The keys are
        // written in each round, since the first round ends with this car taken away.
        GameData::SaveUnlockCar(true, kRealMoneyCar);
        GameData::SaveUnlockCarBox(row.wonFromBox, kRealMoneyCar);
        GameData::SaveUnlockCar(true, kBucksCar);
        // Restart drops unsaved preferences, so without this the new start would not see the
        // unlocks.
        engine::PlayerPrefs::Save();
        Restart();
        EXPECT_EQ(GameData::LoadUnlockCar(kRealMoneyCar), row.ownedAfter);
        EXPECT_TRUE(GameData::LoadUnlockCar(kBucksCar)) << "a vehicle bought with bucks is never refunded";
    }
}

TEST_F(HubBillingTest, AnOwnedRealMoneyVehicleIsSavedOwnedAndStaysOwnedAfterTheShopRecounts) {
    Start();
    Buy("com.tq.marrowfen.car_05");
    // The store still has its record of the purchase, and the next start has to rebuild the key
    // from it.
    GameData::SaveUnlockCar(false, kRealMoneyCar);  // as if the saved key had been lost
    engine::PlayerPrefs::Save();
    Restart();
    EXPECT_TRUE(GameData::LoadUnlockCar(kRealMoneyCar));
    // Init runs once more to see that the restored unlock is not undone when the shop counts its
    // vehicles again.
    Shop().Init();
    EXPECT_TRUE(Shop().IsPlayerUnlocked(kRealMoneyCar));
}

TEST_F(HubBillingTest, DoubleCoinsAndNoAdsFollowTheStore) {
    Start();
    Buy(AppEventHandler::DoubleCoinsId);
    Buy(AppEventHandler::NoAdsId);
    EXPECT_TRUE(GameData::LoadCoinsx2());
    EXPECT_TRUE(GameData::LoadNoAds());
    // Both flags are cleared and then saved, so finding them true after the restart means the
    // store's record put them back.
    GameData::SaveCoinsx2(false);
    GameData::SaveNoAds(false);
    engine::PlayerPrefs::Save();
    Restart();
    EXPECT_TRUE(GameData::LoadCoinsx2()) << "restored from the store";
    EXPECT_TRUE(GameData::LoadNoAds());

    // A fresh store knows nothing of them: the saved flags go.
    std::filesystem::remove(dir_.path() / engine::ServicesPlugin::kFileName);
    // The previous Start saved the restored flags, so this one finds them true in the preferences
    // while the new store file has no purchase behind them. The store's answer wins.
    Restart();
    EXPECT_FALSE(GameData::LoadCoinsx2());
    EXPECT_FALSE(GameData::LoadNoAds());
}

}  // namespace
