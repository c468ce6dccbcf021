/*
 * Checks which panels, labels, tabs and cameras the GUI controller shows after a load, after a
 * panel call and as frames pass. Tests prepare saved values first, load the scene, call the
 * controller directly and read the widgets' state back. The tab test is table driven: parallel
 * lists of pages, buttons and sparks let one body compare the chosen tab with its sisters. Several
 * checks depend on game time, because touches, news, closing panels and the HUD refresh are held
 * back by timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class GUIControllerFrameTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    // A tab button carries a child named Active that is shown while its tab is selected, so its
    // own flag tells the marking apart from the button's visibility.
    static bool ActiveChildShown(const engine::UIButton* button) {
        return button->transform()->Find("Active")->gameObject()->activeSelf();
    }
    // Buttons are components and sparks are plain game objects, so the lookup has an overload for
    // either.
    static engine::TweenPosition* TweenOf(const engine::Component* c) { return c->gameObject()->GetComponent<engine::TweenPosition>(); }
    static engine::TweenPosition* TweenOf(const engine::GameObject* go) { return go->GetComponent<engine::TweenPosition>(); }
};

// Uses LoadGame rather than LoadMenu, because here the home panel must stay hidden and the start
// animation must begin without a tap.
TEST_F(GUIControllerFrameTest, WithTheTutorialPendingNoPanelShowsAndTheRunStartsByItself) {
    LoadGame();
    EXPECT_FALSE(Gui().IsPanelIni());
    StepFrames(2);
    EXPECT_TRUE(MainMenuSceneController::Instance()->IsAnimation());
}

TEST_F(GUIControllerFrameTest, TheHomePanelShowsTheBestTheTotalsAndThePackRows) {
    // Saved before loading, so the labels are checked against values the home panel picks up from
    // storage.
    GameData::SaveHighScore(1234);
    GameData::SaveCoin(77);
    GameData::SaveBill(5);
    LoadMenu();
    EXPECT_EQ(Gui().GetActivePanelName(), "HomeScreen");
    EXPECT_EQ(Gui().highscore3D->text, "HIGH SCORE\n1234");
    EXPECT_EQ(Gui().highscore3D_back->text, "HIGH SCORE\n1234");
    for (const engine::UILabel* label : Gui().totalCoins) EXPECT_EQ(label->text(), "77");
    for (const engine::UILabel* label : Gui().totalBills) EXPECT_EQ(label->text(), "5");
    // Amounts are grouped with a dot, so x1.000 means one thousand and not one.
    EXPECT_EQ(Gui().buyCoinsAmount[0]->text(), "x1.000");
    EXPECT_EQ(Gui().buyCoinsAmount[2]->text(), "x12.000");
    EXPECT_EQ(Gui().buyBillsAmount[4]->text(), "x800");
    // This test loads no product details, and the price labels read BUY.
    for (const engine::UILabel* label : Gui().buyCoinsPrice) EXPECT_EQ(label->text(), "BUY");
}

// The home call made right after opening the options is ignored for a short time. The guard works
// on time and not on a single frame, hence the seven frames before the same call is accepted.
TEST_F(GUIControllerFrameTest, TheTouchThatOpensTheOptionsDoesNotAlsoGoHome) {
    LoadMenu();
    Gui().OpenPanelOptions();
    Gui().OpenPanelIni();
    EXPECT_TRUE(Gui().IsPanelOptions());
    StepFrames(7);  // past 0.1 s
    Gui().OpenPanelIni();
    EXPECT_TRUE(Gui().IsPanelIni());
}

// On a first install the version is recorded without showing the news. Saving a different version
// then looks like an update, and the panel opens in the next frame.
TEST_F(GUIControllerFrameTest, NewsStaySilentOnAFirstInstallAndShowOnceWithTheBlurAfterAnUpdate) {
    LoadMenu();
    testing_support::LogCapture log;
    StepSeconds(3.5);
    EXPECT_FALSE(Gui().IsPanelNews());
    EXPECT_FALSE(GameData::LoadBundleVersion().empty());

    GameData::SaveBundleVersion("0.0.1-old");
    StepFrames(1);
    EXPECT_TRUE(Gui().IsPanelNews());
    ASSERT_NE(Gui().cameraGUI, nullptr);
    ASSERT_NE(Gui().cameraGUI->GetComponentInChildren<engine::BlurEffect>(true), nullptr);
    ASSERT_NE(Gui().blurGUI, nullptr);
    EXPECT_TRUE(Gui().IsBlurEnabled());
    EXPECT_EQ(Gui().GetActivePanelName(), "News");
    // The blur is removed at once, but the panel takes some time to close, so its state is checked
    // a second later.
    Gui().ClosePanelNews();
    EXPECT_FALSE(Gui().IsBlurEnabled());
    StepSeconds(1.0);
    EXPECT_FALSE(Gui().IsPanelNews());
    EXPECT_FALSE(AppEventHandler::FirstTimeNewVersion());
}

// Hiding everything switches the shop camera off but leaves the skins page's own active flag set.
// The reported name must therefore be Unknown, although that flag alone would suggest the skins
// page.
TEST_F(GUIControllerFrameTest, HidingEveryPanelLeavesTheSkinsTabAsItWas) {
    LoadMenu();
    Gui().OpenPanelPlayer();
    Gui().OpenPanelSkin();
    Gui().SetAllPanelsActiveIf(false);
    EXPECT_TRUE(Gui().panelSkin->activeSelf());
    EXPECT_FALSE(Gui().cameraShop->activeSelf());
    EXPECT_EQ(Gui().GetActivePanelName(), "Unknown");
    // With two panels active together the report has to choose, and News is expected to win over
    // the pause panel.
    Gui().panelNews->SetActive(true);
    Gui().panelPause->SetActive(true);
    EXPECT_EQ(Gui().GetActivePanelName(), "News");
}

// One tab of a tab bar. The entries at the same index in pages, buttons and sparks belong to the
// same tab, and open is the index expected to be selected. Pointers to members are used because
// the controller they apply to exists once a scene is loaded, not when the table is built.
struct TabCase {
    const char* name;
    void (GUIController::*openTop)();
    void (GUIController::*openTab)();
    std::vector<engine::GameObject* GUIController::*> pages;
    std::vector<engine::UIButton* GUIController::*> buttons;
    std::vector<engine::GameObject* GUIController::*> sparks;
    std::size_t open;
    const char* screen;
    const char* report;
};

class TabSwitchTest : public GUIControllerFrameTest, public ::testing::WithParamInterface<TabCase> {};

// For the chosen tab the page, the Active child and both tweens are on while the button's own
// sprite is off, so the two images do not overlap. For the other tabs all of this is reversed, and
// their button tween is rewound to factor 0.
TEST_P(TabSwitchTest, ATabOpensItsPageAndMarksItsButtonAgainstItsSisters) {
    const TabCase& c = GetParam();
    LoadMenu();
    (Gui().*c.openTop)();
    // Started after the top panel is open, so the screen line found below was logged by the tab
    // and not by its parent.
    testing_support::LogCapture log;
    (Gui().*c.openTab)();
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        SCOPED_TRACE(i);
        const bool chosen = i == c.open;
        EXPECT_EQ((Gui().*c.pages[i])->activeSelf(), chosen);
        engine::UIButton* button = Gui().*c.buttons[i];
        EXPECT_EQ(ActiveChildShown(button), chosen);
        EXPECT_EQ(button->GetComponent<engine::UISprite>()->enabled(), !chosen);
        EXPECT_EQ(TweenOf(button)->enabled(), chosen);
        EXPECT_EQ(TweenOf(Gui().*c.sparks[i])->enabled(), chosen);
        if (!chosen) {
            EXPECT_FLOAT_EQ(TweenOf(button)->tweenFactor(), 0.0f);
        }
    }
    EXPECT_TRUE(log.Contains(std::string("Analytics screen: \"") + c.screen + "\"")) << log.Text();
    EXPECT_EQ(Gui().GetActivePanelName(), c.report);
}

using G = GUIController;
// The order here is the contract with the open index in the table: 0 is cars, 1 skins, 2 upgrades.
// A change in one garage list has to be made in all three.
const std::vector<engine::GameObject* G::*> kGaragePages{&G::panelCar, &G::panelSkin, &G::panelUpgrades};
const std::vector<engine::UIButton* G::*> kGarageButtons{&G::buyCarBtt, &G::buySkinBtt, &G::buyUpgradeBtt};
const std::vector<engine::GameObject* G::*> kGarageSparks{&G::carSpark, &G::skinSpark, &G::upgradeSpark};
// Four shop tabs in the order coins, bills, consumables, box, repeated in the two lists below;
// this is why the Box row opens index 3.
const std::vector<engine::GameObject* G::*> kShopPages{&G::panelCoins, &G::panelBills, &G::panelBuyConsum, &G::panelBuyBox};
const std::vector<engine::UIButton* G::*> kShopButtons{&G::buyCoinsBtt, &G::buyBillsBtt, &G::buyConsumBtt, &G::buyBoxBtt};
const std::vector<engine::GameObject* G::*> kShopSparks{&G::coinSpark, &G::billSpark, &G::consumSpark, &G::boxSpark};

// The Offers row selects index 2, the upgrades page, so its logged screen name and its reported
// panel name differ.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabSwitchTest,
    ::testing::Values(
        TabCase{"Cars", &G::OpenPanelPlayer, &G::OpenPanelCar, kGaragePages, kGarageButtons, kGarageSparks, 0, "Cars", "PlayerCars"},
        TabCase{"Skins", &G::OpenPanelPlayer, &G::OpenPanelSkin, kGaragePages, kGarageButtons, kGarageSparks, 1, "Skins", "PlayerSkins"},
        TabCase{"Offers", &G::OpenPanelPlayer, &G::OpenPanelOffers, kGaragePages, kGarageButtons, kGarageSparks, 2, "Offers", "PlayerUpgrades"},
        TabCase{"Coins", &G::OpenPanelShop, &G::OpenPanelCoins, kShopPages, kShopButtons, kShopSparks, 0, "Buy Coins", "ShopCoinsPacks"},
        TabCase{"Bills", &G::OpenPanelShop, &G::OpenPanelBills, kShopPages, kShopButtons, kShopSparks, 1, "Buy Bills", "ShopBillsPacks"},
        TabCase{"Box", &G::OpenPanelShop, &G::OpenPanelBuyBox, kShopPages, kShopButtons, kShopSparks, 3, "Buy Box", "ShopBox"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rebasing keeps the length of the movement and shifts it to the widget at (10, 20). InitTweenFrom
// starts there, so y runs from 20 to 20 + 5 = 25. InitTweenTo ends there, so y runs from 20 - 5 =
// 15 to 20.
TEST_F(GUIControllerFrameTest, TweensAreRebasedOnWhereTheLayoutPutTheWidget) {
    LoadMenu();
    engine::GameObject* go = Make("Widget");
    go->transform()->SetLocalPosition({10.0f, 20.0f, 0.0f});
    auto* tween = go->AddComponent<engine::TweenPosition>();
    tween->from = {0.0f, 0.0f, 0.0f};
    tween->to = {0.0f, 5.0f, 0.0f};
    GUIController::InitTweenFrom(tween);
    EXPECT_EQ(tween->from, glm::vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(tween->to, glm::vec3(10.0f, 25.0f, 0.0f));
    // The first call overwrote both ends, so they are put back to the authored values before the
    // second is tried.
    tween->from = {0.0f, 0.0f, 0.0f};
    tween->to = {0.0f, 5.0f, 0.0f};
    GUIController::InitTweenTo(tween);
    EXPECT_EQ(tween->to, glm::vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(tween->from, glm::vec3(10.0f, 15.0f, 0.0f));
}

TEST_F(GUIControllerFrameTest, TheHudRefreshesAtMostEveryHundredthOfASecondAndTruncatesTheScore) {
    LoadMenu();
    StartRace();
    // 12.9 separates truncation from rounding, which would show 13.
    GameAttribute::Instance()->distance = 12.9f;
    StepFrames(1);
    EXPECT_EQ(Gui().score->text(), "12");
    EXPECT_EQ(Gui().collects->text().find('/') != std::string::npos, true);
    GameAttribute::Instance()->coin = 41;
    // A last refresh one second in the future keeps the throttle closed, so the new coin count
    // must not reach the label yet. Setting it to -1 afterwards puts it in the past and lets the
    // next frame write 41.
    Gui().updateTime = engine::Time::time() + 1.0f;  // just refreshed, as far as the throttle knows
    StepFrames(1);
    EXPECT_NE(Gui().coins->text(), "41");
    Gui().updateTime = -1.0f;
    StepFrames(1);
    EXPECT_EQ(Gui().coins->text(), "41");
}

// The save names vehicle 3 without owning it. Loading must correct both the current selection and
// the stored value to 0, otherwise the same fallback would be needed at the next start.
TEST_F(GUIControllerFrameTest, AnUnownedSavedVehicleFallsBackToTheFreeOne) {
    GameData::SaveSelectPlayer(3);
    LoadMenu();
    EXPECT_EQ(ShopCharacter::Instance()->GetSelectedCar(), 0);
    EXPECT_EQ(GameData::LoadSelectPlayer(), 0);
}

// The two cameras stand at different places, so copying the slot's position would not be enough.
// The slot is taken to screen space by the GUI camera and back into the world by the 3D camera,
// and the test projects the model again to compare both screen points.
TEST_F(GUIControllerFrameTest, Set3DPutsTheObjectWhereTheGuiPointShowsTwoUnitsPastTheNearPlane) {
    LoadMenu();
    engine::GameObject* gui = Make("GuiCamera");
    auto* guiCamera = gui->AddComponent<engine::Camera>();
    gui->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    engine::GameObject* view = Make("Gui3DCamera");
    auto* viewCamera = view->AddComponent<engine::Camera>();
    view->transform()->SetPosition({5.0f, 1.0f, -3.0f});
    engine::GameObject* model = Make("Model");
    Gui().cameraGUI = gui;
    Gui().cameraGUI3D = view;
    const glm::vec3 slot{1.5f, -2.0f, 0.0f};
    Gui().Set3D(slot, model);
    const glm::vec3 wanted = guiCamera->WorldToScreenPoint(slot);
    const glm::vec3 shown = viewCamera->WorldToScreenPoint(model->transform()->position());
    EXPECT_NEAR(shown.x, wanted.x, 1e-2f);
    EXPECT_NEAR(shown.y, wanted.y, 1e-2f);
    // The third screen component is the distance from the camera, which Set3D chooses itself and
    // does not take from the slot.
    EXPECT_NEAR(shown.z, viewCamera->nearClipPlane() + 2.0f, 1e-3f);
    // Both cameras belong to this test, so the controller is left without pointers to them before
    // teardown.
    Gui().cameraGUI = Gui().cameraGUI3D = nullptr;
}

}  // namespace

namespace {

// The garage model lives on a layer of its own. The shop camera must include that layer and the
// main camera leave it out, or the model would appear in the race world as well.
TEST_F(GUIControllerFrameTest, TheGarageModelIsSeenByTheShopCameraAloneAndCollidesWithNothing) {
    LoadMenu();
    Gui().OpenPanelPlayer();
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    engine::GameObject* model =
        vehicles[static_cast<std::size_t>(ShopCharacter::Instance()->GetSelectedCar())].shopInfo.Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(engine::TagsAndLayers::LayerToName(model->layer), "GarageModel");
    const auto* shop = Gui().cameraShop->GetComponent<engine::Camera>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->SeesLayer(model->layer));
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_FALSE(engine::Camera::main()->SeesLayer(model->layer));
    // Goes through the 32 possible layers and skips those without a name. The model's own layer is
    // among the named ones, so it must ignore collisions with itself too.
    for (int layer = 0; layer < 32; ++layer) {
        if (engine::TagsAndLayers::LayerToName(layer).empty()) continue;
        EXPECT_TRUE(engine::TagsAndLayers::GetIgnoreLayerCollision(model->layer, layer))
            << engine::TagsAndLayers::LayerToName(layer);
    }
}

// Counts blur passes per frame: none before the dialog, one while it is open and none in the frame
// after it closes.
TEST_F(GUIControllerFrameTest, TheDialogBlursTheWorldBehindTheGuiForAsLongAsItIsOpen) {
    LoadMenu();
    const auto* render = world().GetSubsystem<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    StepFrames(1);
    EXPECT_EQ(render->blurPasses(), 0);
    Gui().OpenPanelDialog("Title", "A question", "Yes", "No");
    StepFrames(1);
    EXPECT_EQ(render->blurPasses(), 1);
    // The blurring camera sees nothing itself, and the GUI's camera draws after it, so the GUI stays sharp.
    const auto views = render->views();
    const auto blurring = std::find_if(views.begin(), views.end(), [](const engine::RenderView& v) { return v.blurs; });
    ASSERT_NE(blurring, views.end());
    // An empty culling mask means the blurring camera draws no objects and just processes what was
    // rendered before it.
    EXPECT_EQ(blurring->camera->cullingMask(), 0);
    const engine::Camera* gui = Gui().cameraGUI->GetComponent<engine::Camera>();
    const auto guiView = std::find_if(views.begin(), views.end(), [gui](const engine::RenderView& v) { return v.camera == gui; });
    ASSERT_NE(guiView, views.end());
    // Both iterators point into the same list of views, so a positive distance means the GUI is
    // drawn later than the blur.
    EXPECT_GT(guiView - blurring, 0);
    Gui().ClosePanelDialog();
    StepFrames(1);
    EXPECT_EQ(render->blurPasses(), 0);
}

}  // namespace
