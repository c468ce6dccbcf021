/*
 * Checks the score panel after a race: the count-up of score, coins and bills, the rotating offer
 * banners, the staged vehicle, and the screens that come before it. FinishRace sets the race's
 * values and ends the run; the count-up then goes on frame by frame until labelsUpdated is set, or
 * is cut short when the run is closed. Which banner appears depends on an index kept in GameData
 * and on what the player owns. Catalogue packs outlive the scene, so tests change them through
 * EditPack and TearDown restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/meta/Pack.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/LogCapture.h"

namespace {

class ScorePanelTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        for (auto& [pack, was] : editedPacks_) *pack = was;
        GameSceneFixture::TearDown();
    }
    // The catalogue lives as long as the process: the pack is put back as it was after the test.
    Purchases::Pack& EditPack(const char* id) {
        Purchases::Pack* pack = Purchases::PurchasesManager::Instance()->GetPackWithId(id);
        // The copy is taken before the reference is handed out, so it holds the values from before
        // the change. The pointer is kept beside it because a test may change the id, after which
        // a lookup would fail.
        editedPacks_.emplace_back(pack, *pack);
        return *pack;
    }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static void FinishRace(float distance, int coins, int bills) {
        Race().distance = distance;
        // Distance, coins and bills must all be set before the player is killed, since the panel
        // counts up to the values the run ends with.
        Race().coin = coins;
        Race().bill = bills;
        KillPlayer();
        Run().ResetGame();
    }
    // One label's text each frame from the score panel's first frame until its final values.
    std::vector<std::string> CountedTexts(const engine::UILabel* label) {
        std::vector<std::string> texts;
        // The limit of 300 frames keeps a count that does not finish from hanging the test. The
        // frame that sets labelsUpdated is still recorded, so the last text is the final value.
        for (int frame = 0; frame < 300 && !Gui().labelsUpdated; ++frame) {
            StepFrames(1);
            // Frames before the panel opens are left out, so the list starts at the count's first
            // text.
            if (Gui().IsPanelScore()) texts.push_back(label->text());
        }
        return texts;
    }
    static std::vector<std::string> Counting(int from, int step, int below) {
        std::vector<std::string> texts;
        // The bound itself is left out: Counting(0, 3, 250) ends at 249, and the tests add what
        // follows by hand.
        for (int n = from; n < below; n += step) texts.push_back(std::to_string(n));
        return texts;
    }
    static bool ScoreSoundPlaying() { return SoundManager::Instance()->GetAudioWithName("Score")->IsPlaying(); }

private:
    std::vector<std::pair<Purchases::Pack*, Purchases::Pack>> editedPacks_;
};

TEST_F(ScorePanelTest, TwoHundredFiftyCoinsCountInThreesPassTo252OnceAndEndOn250) {
    // A best far above the distance keeps the record screen from opening ahead of the score panel.
    GameData::SaveHighScore(50000);
    GameData::SaveCoin(100);
    LoadMenu();
    StartRace();
    FinishRace(1000.0f, 250, 0);  // the score runs 100 frames, longer than the coins' 84
    StepFrames(1);
    ASSERT_TRUE(Gui().IsPanelScore());
    EXPECT_EQ(Gui().totalCoins.back()->text(), "100");  // the total before this race
    EXPECT_TRUE(ScoreSoundPlaying());

    // Counting gives 84 texts from 0 to 249. The next step overshoots to 252 for one frame, and
    // 250 fills the remaining 16 places up to 101.
    std::vector<std::string> expected = Counting(0, 3, 250);
    expected.push_back("252");
    expected.resize(101, "250");  // 100 counting frames, then the final write
    // The panel's first frame has already been stepped, so its text is taken here and the later
    // frames are appended.
    std::vector<std::string> shown{Gui().finalCoins->text()};
    const std::vector<std::string> rest = CountedTexts(Gui().finalCoins);
    shown.insert(shown.end(), rest.begin(), rest.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Gui().finalScore->text(), "1000");
    EXPECT_EQ(Gui().finalBills->text(), "0");
    // The 100 coins saved earlier plus the 250 of this race.
    EXPECT_EQ(Gui().totalCoins.back()->text(), "350");
    EXPECT_FALSE(ScoreSoundPlaying());
}

TEST_F(ScorePanelTest, ADistanceOf155AndAHalfCountsInTwosAndEndsOn155) {
    GameData::SaveHighScore(50000);
    LoadMenu();
    StartRace();
    // Capturing starts before the race ends, so the score event falls inside it.
    testing_support::LogCapture log;
    FinishRace(155.5f, 0, 0);
    // Here the score is the longest count, so the final write follows 154 directly and no
    // overshoot to 156 is seen.
    std::vector<std::string> expected = Counting(0, 2, 155);
    expected.push_back("155");
    EXPECT_EQ(CountedTexts(Gui().finalScore), expected);
    const auto events = testing_support::AnalyticsEventsIn(log);
    const auto score = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.category == "Score"; });
    ASSERT_NE(score, events.end());
    EXPECT_EQ(score->action, "Level1");
    // Analytics gets the exact distance, while the panel cuts it to 155.
    EXPECT_EQ(score->label, "155.5");
}

TEST_F(ScorePanelTest, ClosingTheRunMidCountUpWritesTheExactValuesAndStopsTheSound) {
    GameData::SaveHighScore(50000);
    GameData::SaveBill(7);
    LoadMenu();
    StartRace();
    FinishRace(2000.0f, 80, 30);
    // Ten frames into a count of about a hundred, so the labels still show partial values when the
    // run is closed.
    StepFrames(10);
    ASSERT_FALSE(Gui().labelsUpdated);
    ASSERT_NE(Gui().finalScore->text(), "2000");
    Run().EndPlaying();  // the player leaves the score panel; the race's values are reset
    StepFrames(1);
    EXPECT_TRUE(Gui().labelsUpdated);
    // EndPlaying has reset the race, so these numbers must come from what the panel kept and not
    // from the race.
    EXPECT_EQ(Gui().finalScore->text(), "2000");
    EXPECT_EQ(Gui().finalCoins->text(), "80");
    EXPECT_EQ(Gui().finalBills->text(), "30");
    // The 7 saved bills plus the 30 of this race.
    EXPECT_EQ(Gui().totalBills.back()->text(), "37");
    EXPECT_FALSE(ScoreSoundPlaying());
}

// Banner 0 is the boost pack, 1 the unlock-all offer and 2 the starter pack.
struct BannerCase {
    const char* name;
    bool starterPackOwned;
    bool everyVehicleUnlocked;
    const char* unlockAllKey;  // a stored unlock-all pack key, or none
    int storedPack;
    std::vector<int> shown;  // banner of each of three score panels in a row
};

class BannerRotationTest : public ScorePanelTest, public ::testing::WithParamInterface<BannerCase> {
protected:
    static int ShownBanner() {
        // Stays at -1 when no banner is active, which matches none of the expected indexes.
        int shown = -1;
        for (std::size_t i = 0; i < Gui().banners.size(); ++i)
            if (Gui().banners[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two banners at once";
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_P(BannerRotationTest, EachPanelShowsTheNextValidBannerAndStoresTheOneAfter) {
    const BannerCase& c = GetParam();
    LoadMenu();
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    if (c.starterPackOwned)
        GameData::SavePackUnlocked(catalogue.GetPackWithId("com.tq.marrowfen.starterpackoffer")->GameDataId(), true);
    if (c.everyVehicleUnlocked) catalogue.UnlockAllVehicles(false);
    if (*c.unlockAllKey) GameData::SavePackUnlocked(c.unlockAllKey, true);
    // Written once before the loop; later panels rely on the index that ShowBanner stores for the
    // next one.
    GameData::SavePack(c.storedPack);
    std::vector<int> shown;
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
        Gui().ShowBanner();
        shown.push_back(ShownBanner());
    }
    EXPECT_EQ(shown, c.shown);
}

// Invalid banners are skipped and the index wraps round. With the starter pack open and 0 stored,
// banner 0 is passed over and 1 shown, then 2, then past 0 to 1 again. With it owned and 2 stored,
// the search wraps to 0, then shows 1, then skips 2 and returns to 0. The boost pack appears just
// in rows where the starter pack does not. Stored values of 7 and -3 both start the search at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerRotationTest,
    ::testing::Values(BannerCase{"StarterPackOpenAlternatesUnlockAllAndStarter", false, false, "", 0, {1, 2, 1}},
                      BannerCase{"StarterPackOwnedAlternatesBoostAndUnlockAll", true, false, "", 2, {0, 1, 0}},
                      BannerCase{"EveryVehicleUnlockedShowsTheBoostPackEveryTime", false, true, "", 1, {0, 0, 0}},
                      BannerCase{"UnlockAllBoughtLeavesTheStarterPackEveryTime", false, false, "AllPlayers", 1, {2, 2, 2}},
                      BannerCase{"UnlockAllFromTheShopLeavesTheBoostPackEveryTime", true, false, "AllPlayersShop", 0, {0, 0, 0}},
                      BannerCase{"AStoredIndexOutOfRangeRestartsAtTheFirstBanner", false, false, "", 7, {1, 2, 1}},
                      BannerCase{"ANegativeStoredIndexRestartsAtTheFirstBanner", true, false, "", -3, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScorePanelTest, TheBannerAmountsFollowEachOffersOwnOrder) {
    LoadMenu();
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    for (const char* id : {"com.tq.marrowfen.boostpackoffer", "com.tq.marrowfen.starterpackoffer"}) {
        Purchases::Pack& pack = EditPack(id);
        // Five different amounts, so each label's text tells which field it was filled from and a
        // swapped pair is noticed.
        pack.impulsesAmount = 1;
        pack.shieldsAmount = 2;
        pack.multipliersAmount = 3;
        pack.bucksAmount = 4;
        pack.coinsAmount = 5;
    }
    const auto texts = [](const std::vector<engine::UILabel*>& labels) {
        std::vector<std::string> out;
        for (const engine::UILabel* label : labels) out.push_back(label->text());
        return out;
    };
    GameData::SavePack(2);
    Gui().ShowBanner();  // the starter pack offer: impulses, full multipliers, shields, bucks, coins
    // The starter pack's amounts are in banner1Amounts, and the boost pack's in starterPackAmounts
    // below, whatever the names suggest. The 3 before the 2 shows the multipliers ahead of the
    // shields.
    EXPECT_EQ(texts(Gui().banner1Amounts), (std::vector<std::string>{"X1", "X3", "X2", "X4", "X5"}));

    // Owning the starter pack is what makes the boost pack's banner valid, so index 0 is shown and
    // not skipped.
    GameData::SavePackUnlocked(catalogue.GetPackWithId("com.tq.marrowfen.starterpackoffer")->GameDataId(), true);
    GameData::SavePack(0);
    Gui().ShowBanner();  // the boost pack offer: impulses, shields, full multipliers, bucks, coins
    EXPECT_EQ(texts(Gui().starterPackAmounts), (std::vector<std::string>{"X1", "X2", "X3", "X4", "X5"}));
    for (const engine::UILabel* price : Gui().bannerPrice) EXPECT_EQ(price->text(), "BUY");
}

TEST_F(ScorePanelTest, AMissingOfferPackLeavesItsAmountsEmptyAndSaysWhich) {
    LoadMenu();
    GameData::SavePack(2);
    // Fills the labels once, so the later check proves that old amounts are cleared and were not
    // simply empty from the start.
    Gui().ShowBanner();
    ASSERT_EQ(Gui().banner1Amounts.front()->text().front(), 'X');
    // A changed id makes the lookup by the offer's id fail, just as a missing pack would.
    EditPack("com.tq.marrowfen.starterpackoffer").id = "renamed";
    // The first ShowBanner moved the stored index on, so it is set back to the same banner.
    GameData::SavePack(2);
    testing_support::LogCapture log;
    Gui().ShowBanner();
    for (const engine::UILabel* amount : Gui().banner1Amounts) EXPECT_EQ(amount->text(), "");
    EXPECT_TRUE(log.Contains("com.tq.marrowfen.starterpackoffer"));
}

TEST_F(ScorePanelTest, TheSelectedVehicleIsStagedUnderTheHolderUnlessItsFirstChildAlreadyShowsIt) {
    LoadMenu();
    engine::GameObject* holder = Gui().skinScore3D;
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    engine::GameObject* model =
        vehicles[static_cast<std::size_t>(ShopCharacter::Instance()->GetSelectedCar())].ShopInfo().Model();
    ASSERT_NE(model, nullptr);
    // A child named Shadow, which staging must hide while the rest of the model is shown, and
    // which must still take the holder's layer.
    engine::GameObject* shadow = Make("Shadow", model->transform());
    model->SetActive(false);

    Gui().OpenPanelScore();
    ASSERT_EQ(model->transform()->parent(), holder->transform());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_EQ(shadow->layer, holder->layer);
    EXPECT_EQ(model->transform()->localPosition(), glm::vec3(-36.0f, -220.0f, 30.0f));
    EXPECT_EQ(model->transform()->localScale(), glm::vec3(200.0f));

    // A holder whose first child is named after the model is left as it is.
    model->transform()->SetParent(nullptr, false);
    // The name is the model's plus a suffix, so the check for an already staged vehicle must
    // accept more than an exact match.
    engine::GameObject* staged = Make(model->name + " (staged)", holder->transform());
    Gui().OpenPanelScore();
    EXPECT_EQ(model->transform()->parent(), nullptr);
    EXPECT_EQ(holder->transform()->GetChild(0)->gameObject(), staged);
}

TEST_F(ScorePanelTest, AMissionGroupFinishedInTheRaceHoldsItsInfoScreenBeforeTheScorePanel) {
    GameData::SaveHighScore(50000);
    LoadMenu();
    StartRace();
    // Raised after the race has started, so the group counts as finished during this run.
    ++Missions::Instance()->missionGroup;
    FinishRace(100.0f, 0, 0);
    StepFrames(3);
    ASSERT_TRUE(Gui().IsPanelInfoMission());
    EXPECT_FALSE(Gui().IsPanelScore());
    StepSeconds(4.0);  // the finished group is revealed on it, the score panel still waits
    EXPECT_TRUE(Gui().IsPanelInfoMission());
    EXPECT_FALSE(Gui().IsPanelScore());
}

class RecordTapTest : public ScorePanelTest {
protected:
    void SetUp() override {
        ScorePanelTest::SetUp();
        engine::Application::SetScreenSize(540, 960);
        // Connects the UI to scripted input; input is null until this call has set it, so taps are
        // possible from here on.
        engine::UIEventSystem::Install(InstallScriptedInput(input));
    }
    engine::ScriptedInputSource* input = nullptr;
};

TEST_F(RecordTapTest, TheTapThatClosesTheRecordScreenClicksNothingOnTheScorePanel) {
    // 1234 beats 100, so the record screen opens first.
    GameData::SaveHighScore(100);
    LoadMenu();
    StartRace();
    FinishRace(1234.0f, 0, 0);
    StepFrames(2);
    ASSERT_TRUE(Gui().IsPanelInfoRecord());
    EXPECT_EQ(Gui().recordLb->text(), "1234");
    const engine::Transform* holder = Gui().skinRecord3D->transform();
    ASSERT_EQ(holder->childCount(), 1);
    const engine::Transform* model = holder->GetChild(0);
    EXPECT_EQ(model->localPosition(), glm::vec3(0.0f, -0.5f, 0.0f));
    EXPECT_NEAR(model->localEulerAngles().y, 120.0f, 1e-3f);
    EXPECT_EQ(model->localScale(), glm::vec3(1.0f));
    // Where the score panel's play-again button will be.
    const glm::vec3 playAgain = Gui().panelScore->transform()->Find("PlayAgainBtt")->position();
    // UI positions count from the centre of the 540 by 960 screen, so half of each side, 270 and
    // 480, turns them into screen coordinates.
    input->Tap({270.0f + playAgain.x, 480.0f + playAgain.y});
    // Enough frames for the tap to close the record screen and for the score panel to open under
    // the same spot.
    StepFrames(4);
    EXPECT_FALSE(Gui().IsPanelInfoRecord());
    EXPECT_TRUE(Gui().IsPanelScore());
    EXPECT_TRUE(Run().IsPlaying());  // play again would have closed this run
}

}  // namespace
