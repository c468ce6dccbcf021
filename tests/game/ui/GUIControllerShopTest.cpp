/*
 * Drives the controller's shop pages inside the loaded menu scene and checks the panels, cameras,
 * 3D models, icons and labels they leave behind. The tests share one fixture that reaches the
 * controller through its singleton and can attach a store plugin on demand; until then the pack
 * labels keep their placeholder text. Two parameterized suites use member pointers to run one body
 * over several page openers and over several price setters. LoadMenu comes before any use of the
 * controller, while stored counts that the menu should start with are written ahead of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/CameraFollow.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIResolution.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using OpenPage = void (GUIController::*)();

// Static helpers read the singletons afresh on each call, so they are usable only after LoadMenu
// has built the scene. The plugin pointer stays null in tests that never call ConnectStore.
class GUIControllerShopTest : public testing_support::GameSceneFixture {
protected:
    // Fixture members are destroyed only after TearDown returns, so the plugin is released by hand
    // to go before the base class takes the scene down. Resetting a null pointer does nothing,
    // which covers tests without a store.
    void TearDown() override {
        plugin_.reset();
        GameSceneFixture::TearDown();
    }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static bool ChaseCameraOn() {
        return CameraFollow::Instance()->gameObject()->GetComponent<engine::Camera>()->enabled();
    }
    // Searches the profile list by name and sets the matching index; with duplicate names the last
    // one wins. An unknown name leaves the index alone, and the assertion then reports the
    // mismatch. The assertion returns from this helper only, so the calling test carries on after
    // a failure.
    static void UseDevice(const std::string& name) {
        GUIResolution& resolution = *GUIResolution::Instance();
        for (std::size_t i = 0; i < resolution.deviceList.size(); ++i)
            if (resolution.deviceList[i].name == name) resolution.device = static_cast<int>(i);
        ASSERT_EQ(resolution.GetDevice()->name, name);
    }
    static bool Shown(const engine::UISprite* icon) { return icon->gameObject()->activeSelf(); }
    // The shipped store with its product details loaded.
    void ConnectStore() {
        // The plugin comes first because the bridge calls below need a service to talk to. Its
        // file lives in the temporary directory, so nothing stored by one test reaches another.
        plugin_ = std::make_unique<engine::ServicesPlugin>(engine::StoreCatalog::Load(),
                                                           dir_.path() / engine::ServicesPlugin::kFileName,
                                                           engine::PluginOptions{});
        const Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
        // Product ids of both currencies are registered before the store is loaded, so the later
        // details request covers the whole catalogue.
        for (const auto* packs : {&catalogue.coinPacks, &catalogue.buckPacks})
            for (const Purchases::Pack& pack : *packs) Orvane::Bridge::addProduct(pack.id);
        Orvane::Bridge::loadStore();
        // The load and the details request are each followed by one frame, and the second is made
        // only once the first has had its frame.
        StepFrames(1);
        Orvane::Bridge::RetrieveProducDetails();
        StepFrames(1);
        ASSERT_TRUE(Orvane::Bridge::IsConnected() && Orvane::Bridge::IsStoreLoaded());
    }

private:
    // Declared before the plugin so that it is destroyed after it: the plugin holds a path inside
    // this directory.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

// The parameter is the controller method that opens the page under test.
class ShopPageDuringRaceTest : public GUIControllerShopTest, public ::testing::WithParamInterface<OpenPage> {};

TEST_P(ShopPageDuringRaceTest, APageOpenedInALiveRaceHidesTheScoreCameraBeforeEndingTheRace) {
    LoadMenu();
    StartRace();
    ASSERT_TRUE(Run().IsPlaying());
    // The score panel's camera, as it stands while the score panel shows.
    Gui().cameraScore = Make("CameraScore");
    // Starts as true so that the test also fails if the finish event is never raised: only a
    // handler that ran and saw the camera hidden can clear it.
    bool scoreCameraSeenAtEnd = true;
    // Samples the camera at the moment the race ends. Checking after the call could not tell
    // whether the camera was hidden before or after the event.
    const auto token = Run().OnGameFinished.Add([&] { scoreCameraSeenAtEnd = Gui().cameraScore->activeSelf(); });
    (Gui().*GetParam())();
    // The handler captures a local variable by reference, so it must be removed before this scope
    // ends; a later finish event would otherwise write to a dead variable.
    Run().OnGameFinished.Remove(token);
    EXPECT_FALSE(scoreCameraSeenAtEnd);
    EXPECT_FALSE(Run().IsPlaying());
    EXPECT_FALSE(Gui().cameraScore->activeSelf());
    EXPECT_TRUE(Gui().IsPanelShop());
    EXPECT_FALSE(Gui().IsPanelPlay());
}

INSTANTIATE_TEST_SUITE_P(Pages, ShopPageDuringRaceTest,
                         ::testing::Values(&GUIController::OpenPanelCoins, &GUIController::OpenPanelBills,
                                           &GUIController::OpenPanelBuyConsum, &GUIController::OpenPanelBuyBox));

// After the death and the new record screen the run still reports itself as playing, so opening a
// shop page from there must end it just as it does in the middle of a race.
TEST_F(GUIControllerShopTest, TheScorePanelOfAFinishedRaceStillCountsAsLive) {
    LoadMenu();
    StartRace();
    KillPlayer();
    TapThroughNewRecord();
    ASSERT_TRUE(Run().IsPlaying());
    // The score panel's camera, as it stands while the score panel shows.
    Gui().cameraScore = Make("CameraScore");
    Gui().OpenPanelCoins();
    EXPECT_FALSE(Run().IsPlaying());
    EXPECT_FALSE(Gui().cameraScore->activeSelf());
    EXPECT_TRUE(Gui().IsPanelCoins());
}

TEST_F(GUIControllerShopTest, TheBoxPageClosesTheOverlayAndAnyTabLeavingItBringsTheWorldBack) {
    LoadMenu();
    // The first entry is the box page itself: opening it again from the overlay must close the
    // overlay too. Each pass starts from the page the previous one ended on, so the box page is
    // also entered from the coins page.
    for (const OpenPage leave : {&GUIController::OpenPanelBuyBox, &GUIController::OpenPanelCoins,
                                 &GUIController::OpenPanelBuyConsum}) {
        Gui().OpenPanelBuyBox();
        Gui().OpenPanelBuyBoxInfo();
        ASSERT_TRUE(Gui().IsPanelBuyBoxInfo());
        EXPECT_FALSE(Gui().IsPanelBuyBox());
        // The chase camera is off while the overlay is up, which gives the check after leaving a
        // real change to detect.
        EXPECT_FALSE(ChaseCameraOn());
        (Gui().*leave)();
        EXPECT_FALSE(Gui().IsPanelBuyBoxInfo());
        EXPECT_TRUE(ChaseCameraOn());
    }
    Gui().OpenPanelBuyBox();
    EXPECT_TRUE(Gui().IsPanelBuyBox());
    EXPECT_EQ(Gui().GetActivePanelName(), "ShopBox");
}

TEST_F(GUIControllerShopTest, TheOverlayShowsAloneAndItsCloseButtonRestoresTheBoxPage) {
    LoadMenu();
    Gui().OpenPanelBuyBox();
    // Capturing starts after the box page has opened, so the log holds only what the overlay and
    // its closing write.
    testing_support::LogCapture log;
    Gui().OpenPanelBuyBoxInfo();
    EXPECT_TRUE(log.Contains("Analytics screen: \"Buy Box Info\"")) << log.Text();
    EXPECT_EQ(Gui().GetActivePanelName(), "BoxInfoRewards");
    Gui().ClosePanelBuyBoxInfo();
    EXPECT_TRUE(Gui().IsPanelBuyBox());
    EXPECT_FALSE(Gui().IsPanelBuyBoxInfo());
    EXPECT_TRUE(ChaseCameraOn());
}

// Where a model shows on screen against where its spot does, through the shipped GUI cameras.
float ScreenDistance(const engine::GameObject& model, const engine::UIWidget& spot) {
    const GUIController& gui = *GUIController::Instance();
    const engine::Camera& view = *gui.cameraGUI3D->GetComponent<engine::Camera>();
    const engine::Camera& screen = *gui.cameraGUI->GetComponent<engine::Camera>();
    // A layer is an index and the mask has one bit for each, so layer 5 is tested with 1 << 5 =
    // 32. Without this check a model could project onto the right spot and still not be drawn by
    // this camera.
    EXPECT_NE(view.cullingMask() & (1 << model.layer), 0) << model.name;
    // The model and its spot are seen by different cameras, so their world positions cannot be
    // compared directly. Both are projected to pixels first, and the depth is dropped because it
    // is relative to each camera.
    const glm::vec3 a = view.WorldToScreenPoint(model.transform()->position());
    const glm::vec3 b = screen.WorldToScreenPoint(spot.transform()->position());
    return glm::length(glm::vec2(a) - glm::vec2(b));
}

TEST_F(GUIControllerShopTest, TheShippedBoxAndPrizesShowOverTheirSpotsOnlyWithTheirPage) {
    LoadMenu();
    GUIController& gui = Gui();
    // Four models share the first spot and two share the fourth, so eight models are checked
    // against four spots.
    const std::pair<engine::GameObject*, engine::UIWidget*> prizes[] = {
        {gui.boxInfoReward13D, gui.boxInfoReward1Back},   {gui.boxInfoReward13D_2, gui.boxInfoReward1Back},
        {gui.boxInfoReward13D_3, gui.boxInfoReward1Back}, {gui.boxInfoReward13D_4, gui.boxInfoReward1Back},
        {gui.boxInfoReward23D, gui.boxInfoReward2Back},   {gui.boxInfoReward33D, gui.boxInfoReward3Back},
        {gui.boxInfoReward43D, gui.boxInfoReward4Back},   {gui.boxInfoReward43D_2, gui.boxInfoReward4Back}};
    ASSERT_NE(gui.box3D, nullptr);
    // The pointers are checked before the loops below dereference them; a scene that lost one
    // fails here instead of crashing.
    for (const auto& [model, spot] : prizes) ASSERT_TRUE(model && spot);
    gui.OpenPanelBuyBox();
    // The hierarchy state is read because a model with its own flag set is still hidden when a
    // parent is inactive.
    EXPECT_TRUE(gui.box3D->activeInHierarchy());
    EXPECT_LT(ScreenDistance(*gui.box3D, *gui.boxBack), 2.0f);
    for (const auto& [model, spot] : prizes) EXPECT_FALSE(model->activeInHierarchy()) << model->name;
    gui.OpenPanelBuyBoxInfo();
    EXPECT_FALSE(gui.box3D->activeInHierarchy());
    for (const auto& [model, spot] : prizes) {
        SCOPED_TRACE(model->name);
        EXPECT_TRUE(model->activeInHierarchy());
        // Prizes may sit up to 40 pixels from the centre of their spot, a much looser limit than
        // the 2 pixels given to the box.
        EXPECT_LT(ScreenDistance(*model, *spot), 40.0f);
    }
    gui.OpenPanelCoins();
    EXPECT_FALSE(gui.box3D->activeInHierarchy());
    for (const auto& [model, spot] : prizes) EXPECT_FALSE(model->activeInHierarchy()) << model->name;
}

TEST_F(GUIControllerShopTest, OwnedCountsShowTheStoredValuesAtOpeningAndFollowEveryChange) {
    // Stored before the menu loads, so the page has to read existing values. The zero checks that
    // an empty stock is written out and not left blank.
    GameData::SaveImpulses(3);
    GameData::SaveShields(0);
    GameData::SaveFullMultiplys(12);
    LoadMenu();
    Gui().OpenPanelBuyConsum();
    EXPECT_EQ(Gui().impulseAmountLabel->text(), "Owned: 3");
    EXPECT_EQ(Gui().shieldAmountLabel->text(), "Owned: 0");
    EXPECT_EQ(Gui().fullMultiplyAmountLabel->text(), "Owned: 12");

    // Goes through the shop object while the page is open: 0 + 2 must show as 2 without reopening,
    // and the impulse label must keep its 3.
    ShopCharacter::Instance()->AddShields(2);
    EXPECT_EQ(Gui().shieldAmountLabel->text(), "Owned: 2");
    EXPECT_EQ(Gui().impulseAmountLabel->text(), "Owned: 3");
    // Stored behind the page's back: the next opening shows it.
    GameData::SaveImpulses(7);
    Gui().OpenPanelBuyConsum();
    EXPECT_EQ(Gui().impulseAmountLabel->text(), "Owned: 7");
}

// Ties one price setter to the label and the two icons it should change. Member pointers are used
// because the controller does not exist yet when the cases are built.
struct CostCase {
    const char* name;
    void (GUIController::*set)(int, Purchases::CurrencyType);
    engine::UILabel* GUIController::*label;
    engine::UISprite* GUIController::*coinIcon;
    engine::UISprite* GUIController::*billIcon;
};

class ShopCostTest : public GUIControllerShopTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(ShopCostTest, APriceShowsItsNumberAndTheIconOfItsCurrencyAndRealMoneyLeavesTheIcons) {
    const CostCase& c = GetParam();
    LoadMenu();
    // Opens both pages, since the labels under test are spread over the two of them, before the
    // setters are called directly.
    Gui().OpenPanelBuyConsum();
    Gui().OpenPanelBuyBox();
    GUIController& gui = Gui();
    engine::UILabel* label = gui.*c.label;
    // The button is the label's parent. It is switched off by hand so that the later check proves
    // the setter turned it on.
    label->transform()->parent()->gameObject()->GetComponent<engine::UIButton>()->SetEnabled(false);
    (gui.*c.set)(1234, Purchases::CurrencyType::Buck);
    EXPECT_EQ(label->text(), "1234");
    EXPECT_TRUE(label->transform()->parent()->gameObject()->GetComponent<engine::UIButton>()->enabled());
    EXPECT_FALSE(Shown(gui.*c.coinIcon));
    EXPECT_TRUE(Shown(gui.*c.billIcon));
    (gui.*c.set)(0, Purchases::CurrencyType::RealMoney);
    // Real money changes the number but neither icon, so the bill icon set by the previous call
    // must still show. This step depends on the Buck call coming first.
    EXPECT_EQ(label->text(), "0");
    EXPECT_FALSE(Shown(gui.*c.coinIcon));
    EXPECT_TRUE(Shown(gui.*c.billIcon));
    (gui.*c.set)(50, Purchases::CurrencyType::Coin);
    // Switching to coins flips both icons, which shows that the earlier results were not just a
    // fixed state.
    EXPECT_TRUE(Shown(gui.*c.coinIcon));
    EXPECT_FALSE(Shown(gui.*c.billIcon));
}

using G = GUIController;
// The generator turns the name of each case into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopCostTest,
    ::testing::Values(CostCase{"Impulse", &G::SetImpulseCost, &G::impulsePrice, &G::impulseCoinPrice, &G::impulseBillPrice},
                      CostCase{"Shield", &G::SetShieldCost, &G::shieldPrice, &G::shieldCoinPrice, &G::shieldBillPrice},
                      CostCase{"FullMultiply", &G::SetFullMultiplyCost, &G::fullMultiplyPrice,
                               &G::fullMultiplyCoinPrice, &G::fullMultiplyBillPrice},
                      CostCase{"Box", &G::SetBoxCost, &G::boxPrice, &G::boxCoinPrice, &G::boxBillPrice}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected texts come from the shop object, so changing a price in the data does not break the
// test.
TEST_F(GUIControllerShopTest, TheConsumablesAndBoxPagesShowTheShopsPrices) {
    LoadMenu();
    const ShopCharacter& shop = *ShopCharacter::Instance();
    Gui().OpenPanelBuyConsum();
    EXPECT_EQ(Gui().impulsePrice->text(), std::to_string(shop.impulse.price));
    EXPECT_EQ(Gui().shieldPrice->text(), std::to_string(shop.shield.price));
    EXPECT_EQ(Gui().fullMultiplyPrice->text(), std::to_string(shop.fullMultiply.price));
    Gui().OpenPanelBuyBox();
    EXPECT_EQ(Gui().boxPrice->text(), std::to_string(shop.box.price));
}

TEST_F(GUIControllerShopTest, TheBoxIsSizedByTheLayoutProfile) {
    LoadMenu();
    engine::GameObject& box = *Make("Box3D");
    // A plain object replaces the scene's model, so the scale read below is the one the page
    // wrote.
    Gui().box3D = &box;
    // The two profiles that share 250 are separated by one with 300, so a size left over from an
    // earlier pass cannot satisfy the check.
    for (const auto& [device, scale] : {std::pair{"iPhone5", 400.0f}, {"Nexus7", 250.0f}, {"iPhone4", 300.0f}, {"iPad", 250.0f}}) {
        SCOPED_TRACE(device);
        // The profile is chosen before the page opens because the opening is what applies the
        // scale.
        UseDevice(device);
        Gui().OpenPanelBuyBox();
        EXPECT_EQ(box.transform()->localScale(), glm::vec3(scale));
    }
}

TEST_F(GUIControllerShopTest, PackPagesOpenedWhileTheStoreLoadsAskTwiceAndKeepBuyThenShowTheStoresPrices) {
    LoadMenu();
    testing_support::LogCapture log;
    Gui().OpenPanelCoins();
    Gui().OpenPanelBills();
    const auto lines = log.Lines();
    // Each of the two openings must try to load the store once. With no plugin attached both
    // requests are dropped, and the log lines are counted to prove it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("loadStore dropped") != std::string::npos; }),
              2)
        << log.Text();
    for (const auto* labels : {&Gui().buyCoinsPrice, &Gui().buyBillsPrice})
        for (const engine::UILabel* label : *labels) EXPECT_EQ(label->text(), "BUY");

    // From here the store is connected and holds product details, so reopening a page can replace
    // the placeholder.
    ConnectStore();
    Gui().OpenPanelCoins();
    const Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    for (std::size_t i = 0; i < catalogue.coinPacks.size(); ++i) {
        const std::string price = Orvane::Bridge::getProductLocalizedPrice(catalogue.coinPacks[i].id);
        // Rules out a match in which the store's own price is the placeholder, which would let an
        // unchanged label pass.
        EXPECT_NE(price, "BUY");
        EXPECT_EQ(Gui().buyCoinsPrice[i]->text(), price);
    }
    // Only the coins page was reopened, yet the buck labels must hold prices as well. Label i
    // belongs to pack i in both lists.
    for (std::size_t i = 0; i < catalogue.buckPacks.size(); ++i)
        EXPECT_EQ(Gui().buyBillsPrice[i]->text(), Orvane::Bridge::getProductLocalizedPrice(catalogue.buckPacks[i].id));
}

}  // namespace
