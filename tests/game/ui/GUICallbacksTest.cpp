/*
 * Drives the GUI click handlers directly, without simulated touches, and checks their effect on
 * the save-me offer, the purchase dialog and the leaderboard question. Most of the work is in the
 * save-me tests: CrashIntoTheOffer sets up a crashed run with chosen balances, a handler is
 * called, and the result is read from the saved bucks, the run's own bucks and the panel state.
 * Where a purchase is involved, ConnectStore brings up a services plugin on a temporary directory
 * and SetBuckPacks replaces the pack sizes. Handlers, dialogs and shop share singletons, so these
 * calls need a loaded scene.
 */
#include "game/ui/GUICallbacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::AnalyticsEvent;

class SaveMeTest : public testing_support::GameSceneFixture {
protected:
    // An open dialog is cancelled first, while the scene it belongs to still exists. The plugin
    // goes next, before the base fixture takes the scene down. The null check covers a test that
    // ends without a GUI.
    void TearDown() override {
        if (GUIController::Instance() && GUIController::Instance()->IsPanelDialog()) Dialog::OnDialogCancel();
        plugin_.reset();
        GameSceneFixture::TearDown();
    }
    static GUICallbacks& Callbacks() { return *GUICallbacks::Instance(); }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    static Purchases::PurchasesManager& Catalogue() { return *Purchases::PurchasesManager::Instance(); }

    // A race whose car has just crashed for good, with the offer open.
    void CrashIntoTheOffer(bool usedSaveMeBefore, int saveMeCount, int saved, int run) {
        // The flag is saved before loading and also copied to the run after the start, so the
        // saved state and the running race agree on whether the free save-me is gone.
        GameData::SaveUsedSaveMe(usedSaveMeBefore);
        LoadMenu();
        StartRace();
        Run().saveMeUsed = usedSaveMeBefore;
        Race().saveMeCount = saveMeCount;
        // Balances are written after the race has started and just before the crash, so the offer
        // opens with exactly these amounts.
        GameData::SaveBill(saved);
        Race().bill = run;
        KillPlayer();
        // The offer does not open in the frame of the crash; a little over two seconds of game
        // time brings it up.
        StepSeconds(2.1);
        ASSERT_TRUE(Gui().IsPanelSaveMe());
    }
    // Follows the store's own order: register the products, load the store, then listen for and
    // request the product details. A frame is stepped after each of the two requests so that their
    // results can arrive before the final check.
    void ConnectStore() {
        plugin_ = std::make_unique<engine::ServicesPlugin>(engine::StoreCatalog::Load(),
                                                           dir_.path() / engine::ServicesPlugin::kFileName,
                                                           engine::PluginOptions{});
        for (const Purchases::Pack& pack : Catalogue().buckPacks) Orvane::Bridge::addProduct(pack.id);
        Orvane::Bridge::loadStore();
        StepFrames(1);
        Orvane::Bridge::addEventListener(Orvane::Bridge::RetrieveProductFinished);
        Orvane::Bridge::RetrieveProducDetails();
        StepFrames(1);
        ASSERT_TRUE(Orvane::Bridge::IsConnected() && Orvane::Bridge::IsStoreLoaded());
    }
    // Overwrites the amounts from the front and drops the remaining packs. The kept packs retain
    // their ids, so a pack can still be identified by its index. The size check keeps the writes
    // in range.
    static void SetBuckPacks(std::initializer_list<int> amounts) {
        auto& packs = Catalogue().buckPacks;
        ASSERT_GE(packs.size(), amounts.size());
        std::size_t i = 0;
        for (int amount : amounts) packs[i++].bucksAmount = amount;
        packs.resize(amounts.size());
    }

private:
    // Declared before the plugin so that it is destroyed after it; the plugin's file lies in this
    // directory.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

// One payment with the balances before and after it. The action in the event is left empty because
// the test checks just its prefix.
struct PaymentCase {
    const char* name;
    bool usedBefore;
    int count;
    int saved, run;
    int savedAfter, runAfter, countAfter;
    AnalyticsEvent event;
};

class SaveMePaymentTest : public SaveMeTest, public ::testing::WithParamInterface<PaymentCase> {};

// The price is one more than the number of save-mes already used in the race. With a count of 3 it
// is 4: saved 3 and run 5 become 0 and 4, while saved 10 and run 5 become 6 and 5.
TEST_P(SaveMePaymentTest, PaysFromTheSavedBucksFirstAndRevives) {
    const PaymentCase& c = GetParam();
    CrashIntoTheOffer(c.usedBefore, c.count, c.saved, c.run);
    testing_support::LogCapture log;
    Callbacks().OnClickGPSaveMe();

    EXPECT_EQ(GameData::LoadBill(), c.savedAfter);
    EXPECT_EQ(Race().bill, c.runAfter);
    EXPECT_EQ(Race().saveMeCount, c.countAfter);
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_GT(Race().life, 0.0f);
    const auto events = testing_support::AnalyticsEventsIn(log);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().category, c.event.category);
    EXPECT_EQ(events.front().label, c.event.label);
    // Searching backwards from position 0 can match just at the start, so this is a starts-with
    // test.
    EXPECT_EQ(events.front().action.rfind("Level", 0), 0u) << events.front().action;
}

INSTANTIATE_TEST_SUITE_P(
    Payments, SaveMePaymentTest,
    ::testing::Values(
        // The first save-me ever is free, even with no bucks; SaveMe itself then marks it used.
        PaymentCase{"FirstEverFree", false, 0, 0, 0, 0, 0, 1, {"SaveMe_1_Free", "", "Bucks_0_0_NR_0"}},
        PaymentCase{"SavedShort", true, 3, 3, 5, 0, 4, 4, {"SaveMe_4", "", "Bucks_4_0_NR_0"}},
        PaymentCase{"SavedEnough", true, 3, 10, 5, 6, 5, 4, {"SaveMe_4", "", "Bucks_4_0_NR_0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first click costs 1 and takes the saved bucks from 10 to 9. Once the player is revived, a
// repeated click or a finished video must change neither the balance nor the count.
TEST_F(SaveMeTest, ASecondPaymentAndALateVideoPayNothing) {
    CrashIntoTheOffer(true, 0, 10, 0);
    Callbacks().OnClickGPSaveMe();
    ASSERT_EQ(GameData::LoadBill(), 9);
    const int count = Race().saveMeCount;
    Callbacks().OnClickGPSaveMe();
    Callbacks().OnGPSaveMeVideoComplete();
    StepFrames(2);
    EXPECT_EQ(GameData::LoadBill(), 9);
    EXPECT_EQ(Race().saveMeCount, count);
}

// The video's revival is carried out at the end of the frame. If the offer closes before then, the
// pending revival has to be dropped.
TEST_F(SaveMeTest, AVideoThatPaysAsTheOfferRunsOutRevivesNothing) {
    CrashIntoTheOffer(true, 0, 0, 0);
    Callbacks().OnGPSaveMeVideoComplete();
    Gui().SaveMeOff();  // the offer ran out in the same frame
    StepFrames(1);
    EXPECT_LE(Race().life, 0.0f);
    EXPECT_EQ(Race().saveMeCount, 0);
}

TEST_F(SaveMeTest, AVideoRevivesAtTheEndOfTheFrameAndEndsTheWait) {
    CrashIntoTheOffer(true, 0, 0, 0);
    testing_support::LogCapture log;
    Callbacks().OnGPSaveMeVideoComplete();
    EXPECT_TRUE(Gui().IsPanelSaveMe());  // not yet: at the end of the frame
    StepFrames(1);
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_GT(Race().life, 0.0f);
    const auto events = testing_support::AnalyticsEventsIn(log);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().category, "SaveMe_1");
    EXPECT_EQ(events.front().label, "Video_0_0_NR_0");
}

// A count of 4 makes the price 5, and 1 saved plus 1 in the run cannot cover it. With the phone
// flag off the player is revived anyway, and neither balance is touched.
TEST_F(SaveMeTest, OffPhonesAShortSaveMeIsFree) {
    CrashIntoTheOffer(true, 4, 1, 1);
    Callbacks().isiOSorAndroid = false;
    Callbacks().OnClickGPSaveMe();
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_GT(Race().life, 0.0f);
    EXPECT_EQ(GameData::LoadBill(), 1);
    EXPECT_EQ(Race().bill, 1);
}

TEST_F(SaveMeTest, ShortOnAPhoneOffersTheSmallestPackFromIndexOneThatCoversTheGap) {
    CrashIntoTheOffer(true, 29, 0, 0);  // costs 30
    ConnectStore();
    // For a gap of 30, the packs of 10 and 25 are too small, so the 50 at index 3 is offered in
    // preference to the 60 after it.
    SetBuckPacks({100, 10, 25, 50, 60});
    Callbacks().isiOSorAndroid = true;
    Callbacks().OnClickGPSaveMe();

    ASSERT_TRUE(Gui().IsPanelDialog());
    EXPECT_NE(Gui().dialogMessage->text().find("50"), std::string::npos) << Gui().dialogMessage->text();
    EXPECT_NE(Gui().dialogMessage->text().find("30"), std::string::npos);
    EXPECT_EQ(GameData::LoadPackageToBuy(), Catalogue().buckPacks[3].id);
    // The countdown is held while the question is open and stays held during the purchase,
    // otherwise the offer could run out before the bucks arrive.
    EXPECT_TRUE(Run().pauseSaveMe);
    EXPECT_EQ(Shop().CurrentAffiliation(), "SaveMe");

    Dialog::OnDialogDone();
    EXPECT_TRUE(Shop().buying);
    EXPECT_TRUE(Run().pauseSaveMe);
    EXPECT_TRUE(Gui().IsPanelSaveMe());
    // The hub credits the pack, then continues the save-me.
    GameData::SaveBill(50);
    // With 50 bucks saved, continuing pays the price of 30 and leaves 20.
    Shop().DoSaveMe();
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_EQ(GameData::LoadBill(), 20);
}

TEST_F(SaveMeTest, NoPackCoveringTheGapLetsTheOfferRunOn) {
    CrashIntoTheOffer(true, 29, 0, 0);
    // The 100 at index 0 would cover the gap of 30 but is not considered, and 10 and 25 are too
    // small, so no dialog opens.
    SetBuckPacks({100, 10, 25});
    Callbacks().isiOSorAndroid = true;
    testing_support::LogCapture log;
    Callbacks().OnClickGPSaveMe();
    EXPECT_FALSE(Gui().IsPanelDialog());
    EXPECT_FALSE(Run().pauseSaveMe);
    EXPECT_TRUE(log.Contains("no bucks pack covers"));
    // The countdown was not paused, so four seconds are enough for the offer to close by itself.
    StepSeconds(4.0);
    EXPECT_FALSE(Gui().IsPanelSaveMe());
}

struct AnswerCase {
    const char* name;
    bool storeReady;
    bool yes;
};

class SaveMeAnswerTest : public SaveMeTest, public ::testing::WithParamInterface<AnswerCase> {};

// Covers two ways out of the dialog without a purchase: declining the pack, and confirming a
// notice that the store is not ready. Both release the pause and set the waiting time to zero, so
// the run ends without a further countdown.
TEST_P(SaveMeAnswerTest, ADeclinedOrInformationalDialogEndsTheRunAtOnce) {
    const AnswerCase& c = GetParam();
    CrashIntoTheOffer(true, 2, 0, 0);
    if (c.storeReady) ConnectStore();
    Callbacks().isiOSorAndroid = true;
    Callbacks().OnClickGPSaveMe();
    ASSERT_TRUE(Gui().IsPanelDialog());
    // The object holding the No button is visible when there is a real question, and hidden when
    // the dialog just informs.
    EXPECT_EQ(Gui().dialogNo->gameObject()->transform()->parent()->gameObject()->activeInHierarchy(), c.storeReady);
    if (c.yes)
        Dialog::OnDialogDone();
    else
        Dialog::OnDialogCancel();
    EXPECT_FALSE(Run().pauseSaveMe);
    EXPECT_EQ(Run().GetWaitTimeSaveMe(), 0.0f);
    StepFrames(3);
    EXPECT_FALSE(Gui().IsPanelSaveMe());
    EXPECT_FALSE(Shop().buying);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveMeAnswerTest,
                         ::testing::Values(AnswerCase{"Declined", true, false}, AnswerCase{"StoreNotReadyOk", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CallbacksTest : public testing_support::GameSceneFixture {};

// The second call in the same frame stands for the same touch reaching the tab under the finger,
// so it is ignored. One frame later the identical call opens the skins.
TEST_F(CallbacksTest, TheTouchThatOpensAPanelDoesNotAlsoClickItsTab) {
    LoadMenu();
    GUICallbacks& callbacks = *GUICallbacks::Instance();
    GUIController& gui = *GUIController::Instance();
    callbacks.OnClickOpenPlayer();
    ASSERT_TRUE(gui.IsPanelCar());
    callbacks.OnClickOpenPlayerSkin();  // the same frame
    EXPECT_FALSE(gui.IsPanelSkin());
    StepFrames(1);
    callbacks.OnClickOpenPlayerSkin();
    EXPECT_TRUE(gui.IsPanelSkin());
}

// No banner has been touched here, so the handler has no pack to buy and must leave the buying
// flag as it was.
TEST_F(CallbacksTest, AnOfferClickOutsideTheBannersStartsNoPurchase) {
    LoadMenu();
    ShopCharacter::Instance()->buying = false;
    GUICallbacks::Instance()->OnClickPack();
    EXPECT_FALSE(ShopCharacter::Instance()->buying);
}

// The saved flag stands for the started sign-in. It is cleared first, must survive a cancelled
// dialog as false, and turns true after the second dialog is confirmed.
TEST_F(CallbacksTest, TheLeaderboardAsksFirstAndOnlyYesStartsTheSignIn) {
    LoadMenu();
    GameData::SaveShowingLeaderboard(false);
    GUICallbacks::Instance()->OnClickOMLeaderboard();
    ASSERT_TRUE(GUIController::Instance()->IsPanelDialog());
    Dialog::OnDialogCancel();
    EXPECT_FALSE(GameData::LoadShowingLeaderboard());
    GUICallbacks::Instance()->OnClickOMLeaderboard();
    Dialog::OnDialogDone();
    EXPECT_TRUE(GameData::LoadShowingLeaderboard());
}

}  // namespace
