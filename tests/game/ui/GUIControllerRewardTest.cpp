/*
 * Opens the reward panel for boxes, daily missions and collect missions, and follows it from the
 * first tap through the payment to its closing. A box is recorded as owed when its panel opens and
 * is cleared when the prize is paid, so it survives a quit and is not paid twice. Mission prizes
 * owe nothing and skip the opening tap. The fixture gives the panel stand-alone objects to switch
 * on and off, scripts the random draw so that a box pays 200 coins, and counts the closing
 * callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/GameData.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TempDir.h"

namespace {

class RewardPanelTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }

    // The panel's parts as objects of their own, so the test sees what is shown.
    void FitPanel() {
        // Call this after LoadMenu, since it writes into the loaded scene's GUIController, and
        // before the panel is opened.
        GUIController& gui = Gui();
        gui.cameraItemBox = Hidden("CameraItemBox");
        gui.box = Hidden("Box");
        gui.boxParticles = Hidden("BoxParticles");
        gui.boxCoin = Hidden("BoxCoin");
        gui.boxBill = Hidden("BoxBill");
        gui.textBoxClose = Make("TextBoxClose")->AddComponent<engine::UILabel>();
        gui.textBoxItem = Make("TextBoxItem")->AddComponent<engine::UILabel>();
        // Captures the fixture, so the count lasts for the test and sums up all panels closed in
        // it.
        gui.OnPlayerOpenedBox = [this] { ++closes; };
    }
    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* go = Make(name);
        // Starts inactive, so finding it active later proves that the panel switched it on.
        go->SetActive(false);
        return go;
    }
    // The next box draws coins (200, the lowest tier).
    static void ScriptCoins(testing_support::ScriptedRandom& random) { random.Value(0.80f).Int(0); }
    static void Tap() { Gui().OnPlayerTapsBoxRewardPanel(); }

    int closes = 0;
};

TEST_F(RewardPanelTest, ABoxWaitsForItsTapThenPaysOnceAndATapClosesIt) {
    LoadMenu();
    FitPanel();
    testing_support::ScriptedRandom random;
    ScriptCoins(random);
    const int coins = GameData::LoadCoin();
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    // The debt exists from the opening of the panel, before any tap, which is what lets a quit at
    // this point keep the box.
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 1);

    StepSeconds(20.0);
    EXPECT_TRUE(Gui().IsPanelReward()) << "nothing times out before the first tap";
    EXPECT_EQ(GameData::LoadCoin(), coins);

    Tap();
    StepSeconds(0.5);
    // This tap comes 0.5 s after the first, while the box is still opening. It must neither close
    // the panel nor hurry the prize.
    Tap();
    EXPECT_TRUE(Gui().IsPanelReward()) << "a tap before the prize keeps the panel";
    EXPECT_FALSE(Gui().boxItemsGiven);
    // By 1.2 s after the first tap the prize has been paid and the debt cleared.
    StepSeconds(0.7);
    EXPECT_TRUE(Gui().boxItemsGiven);
    EXPECT_EQ(GameData::LoadCoin(), coins + 200);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 0);
    EXPECT_TRUE(Gui().boxCoin->activeSelf());
    EXPECT_TRUE(Gui().boxParticles->activeSelf());
    StepSeconds(2.0);
    EXPECT_EQ(GameData::LoadCoin(), coins + 200) << "one prize per box";

    Tap();
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_FALSE(Gui().cameraItemBox->activeSelf());
    EXPECT_EQ(closes, 1);
}

TEST_F(RewardPanelTest, AnOpenedBoxClosesByItselfAfterTheEndWait) {
    LoadMenu();
    FitPanel();
    testing_support::ScriptedRandom random;
    ScriptCoins(random);
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    Tap();
    // The end wait runs out between 11.5 s and 12.5 s after the tap that opened the box. It does
    // not start when the panel appears, since an untapped box stays open.
    StepSeconds(11.5);
    EXPECT_TRUE(Gui().IsPanelReward());
    StepSeconds(1.0);
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_EQ(closes, 1);
}

// The mission variants start with every flag set: a tap closes, or they go after the end wait.
TEST_F(RewardPanelTest, AMissionPrizeClosesAtATapOrByItselfAndNotifies) {
    LoadMenu();
    FitPanel();
    Gui().OpenPanelReward(GUIController::RewardType::DailyMission);
    // The same wait as for an opened box, but counted from the opening of the panel, because no
    // tap is needed first.
    StepSeconds(11.5);
    EXPECT_TRUE(Gui().IsPanelReward());
    StepSeconds(1.0);
    EXPECT_FALSE(Gui().IsPanelReward());
    Gui().OpenPanelReward(GUIController::RewardType::Collect);
    Tap();
    EXPECT_FALSE(Gui().IsPanelReward());
    // One close by the timer and one by the tap: both ways out must notify.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 0) << "a mission prize owes no box";
}

TEST_F(RewardPanelTest, TheDailyPrizeReadsItsAmountWithThePluralBucksTerm) {
    LoadMenu();
    FitPanel();
    struct Case {
        DailyMission::RewardType item;
        int amount;
        // The space belongs to the prefix: it ends the number, so an amount of 10 could not pass
        // for 1.
        const char* prefix;
        bool coinShown, billShown;
    };
    for (const Case& c : {Case{DailyMission::RewardType::Bill, 1, "1 ", false, true},
                          Case{DailyMission::RewardType::Coin, 250, "250 ", true, false}}) {
        // The panel reads the prize from the DailyMission instance, so the prize has to be set
        // before the panel opens.
        DailyMission::instance->currentReward = {c.item, c.amount};
        Gui().OpenPanelReward(GUIController::RewardType::DailyMission);
        EXPECT_TRUE(Gui().textBoxItem->text().starts_with(c.prefix)) << Gui().textBoxItem->text();
        EXPECT_EQ(Gui().boxCoin->activeSelf(), c.coinShown);
        EXPECT_EQ(Gui().boxBill->activeSelf(), c.billShown);
        Tap();
    }
}

TEST_F(RewardPanelTest, TwoBoxesGiveTwoPrizes) {
    LoadMenu();
    FitPanel();
    testing_support::ScriptedRandom random;
    ScriptCoins(random);
    // One scripted draw for each box, as each prize takes its own.
    ScriptCoins(random);
    const int coins = GameData::LoadCoin();
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    // Opened while the first box is still showing, so it has to queue behind that one and add to
    // the debt instead of replacing it.
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 2);
    for (int box = 1; box <= 2; ++box) {
        ASSERT_TRUE(Gui().IsPanelReward()) << "box " << box;
        // The second box appears straight after the tap that closes the first, and that tap must
        // not open it as well.
        EXPECT_FALSE(Gui().boxOpened) << "box " << box << " waits for its tap";
        Tap();
        StepSeconds(1.2);
        // The total rises by 200 for each box: coins + 200 after the first, coins + 400 after the
        // second.
        EXPECT_EQ(GameData::LoadCoin(), coins + 200 * box);
        Tap();
    }
    EXPECT_FALSE(Gui().IsPanelReward());
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 0);
    EXPECT_EQ(closes, 2);
}

// A restart drops what was not flushed, as a kill does.
TEST_F(RewardPanelTest, ABoxOwedAtAQuitOpensAgainOnTheHomePanelAndIsPaidOnce) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "prefs.sqlite";
    LoadMenu();
    FitPanel();
    // Moves the preferences to a file of the test's own, so they can be dropped and opened again
    // from what reached the disk.
    engine::PlayerPrefs::Open(file);
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    engine::PlayerPrefs::AbandonForTests();
    engine::PlayerPrefs::Open(file);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 1) << "the box is saved as owed when it opens";

    Gui().panelReward->SetActive(false);  // the quit took the panel away
    Gui().OpenPanelIni();
    ASSERT_TRUE(Gui().IsPanelReward()) << "the home panel reopens the owed box";
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 1) << "reopening owes nothing more";
    testing_support::ScriptedRandom random;
    ScriptCoins(random);
    // Read after the restart, so the prize is measured against the coins that the reopened file
    // holds.
    const int coins = GameData::LoadCoin();
    Tap();
    StepSeconds(1.2);
    // Simulates a kill right after the payment. If the coins reached the disk without the cleared
    // debt, the box would be owed again and pay twice; the other way round, the prize would be
    // lost.
    engine::PlayerPrefs::AbandonForTests();
    engine::PlayerPrefs::Open(file);
    EXPECT_EQ(ShopCharacter::BoxesOwed(), 0);
    EXPECT_EQ(GameData::LoadCoin(), coins + 200) << "the prize and the owed box share a flush";
    Tap();
    EXPECT_FALSE(Gui().IsPanelReward());
    // Lets go of the file while the temporary directory still exists.
    engine::PlayerPrefs::AbandonForTests();
}

}  // namespace
