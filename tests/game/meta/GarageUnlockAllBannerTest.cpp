/*
 * Follows the car panel's own unlock-all banner from the garage through its offer screen to the
 * store's answer, once for each of three outcomes. OpenGarage creates the services plugin with the
 * chosen outcome, loads the menu and collects the three widgets that share the row with the
 * banner. The test then presses the banner's button and the offer's buy button, and checks
 * ownership, banner and layout together. It ends by reopening the garage, where the same state
 * must be read back from what is owned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/meta/OfferController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopBannerController.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleSelectorOnCircularScroll.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

// The shipped vehicle carousel with its own unlock-all banner, the store stand-in answering as told.
class GarageUnlockAllBannerTest : public testing_support::GameSceneFixture,
                                  public ::testing::WithParamInterface<const char*> {
protected:
    // The plugin goes first, while the scene it served still stands, and the base class then takes
    // that down.
    void TearDown() override {
        plugin_.reset();
        GameSceneFixture::TearDown();
    }
    void OpenGarage() {
        engine::PluginOptions options;
        options.storeOutcome = engine::StoreOutcome::FromName(GetParam());
        // Created before the menu loads, so that the menu's start-up already finds the store.
        plugin_ = engine::ServicesPlugin::Create(options, dir_.path());
        LoadMenu();
        StepFrames(4);  // the store's details are in
        GUIController::Instance()->OpenPanelPlayer();
        StepFrames(2);  // the anchors are placed
        engine::Transform* panel = GUIController::Instance()->panelCar->transform();
        vehicles = panel->Find("Carousel")->gameObject()->GetComponent<VehicleSelectorOnCircularScroll>();
        ASSERT_NE(vehicles, nullptr);
        // The buy, select and selected widgets take turns in the same place, so they must share
        // one left edge.
        buttons = {vehicles->buyButtonReferences.ButtonSpriteComponent(),
                   vehicles->selectItemButton->GetComponent<engine::UIWidget>(),
                   vehicles->itemSelectedWidget->GetComponent<engine::UIWidget>()};
    }
    // Wrapped in std::string because the parameter is a const char*, and comparing two of those
    // would compare addresses.
    bool Succeeds() const { return std::string(GetParam()) == "success"; }
    ShopBannerController& Banner() const { return *vehicles->unlockAllItemsController; }
    bool BannerButtonShown() const { return Banner().showBannerButton->gameObject()->activeInHierarchy(); }
    // Goes through the catalogue itself, so it also notices a purchase that unlocked some vehicles
    // but not the rest.
    static bool EveryVehicleUnlocked() {
        for (const Purchases::VehicleData& v : Purchases::PurchasesManager::Instance()->vehicles)
            if (!v.IsUnlocked()) return false;
        return true;
    }
    // Each button's left edge as its anchor says, and a shown one's width between that and the right margin.
    void ExpectLaidOut(float relative, float absolute, float width, const char* when) const {
        for (const engine::UIWidget* w : buttons) {
            ASSERT_TRUE(w->leftAnchor) << w->gameObject()->name;
            EXPECT_FLOAT_EQ(w->leftAnchor->relative, relative) << w->gameObject()->name << " " << when;
            EXPECT_FLOAT_EQ(w->leftAnchor->absolute, absolute) << w->gameObject()->name << " " << when;
            // Hidden widgets are placed once they show.
            if (w->gameObject()->activeInHierarchy()) {
                EXPECT_FLOAT_EQ(w->width(), width) << w->gameObject()->name << " " << when;
            }
        }
    }

    // Declared before plugin_, so the folder is destroyed after the plugin that was given its
    // path.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
    VehicleSelectorOnCircularScroll* vehicles = nullptr;
    std::vector<const engine::UIWidget*> buttons;
};

// 240: with the left edge at 0.5 of 540, which is 270, and the right edge 30 short of the screen's
// side.
constexpr float kHalf = 270.0f - 30.0f;  // centre to the right margin of a 540-wide screen
// 480: the same screen with a margin of 30 on both sides.
constexpr float kFull = 540.0f - 2 * 30.0f;

TEST_P(GarageUnlockAllBannerTest, TheCarPanelsOwnBannerSharesTheRowUntilItsPurchaseSucceeds) {
    OpenGarage();
    ASSERT_NE(vehicles->unlockAllItemsController, nullptr);
    EXPECT_EQ(Banner().transform()->parent(), GUIController::Instance()->panelCar->transform())
        << "the banner sits on the car panel, not the offers tab";
    EXPECT_EQ(Banner().bannerType, ShopBannerController::BannerType::Cars);
    EXPECT_EQ(Banner().productId, "com.tq.marrowfen.unlockall");
    // With every vehicle owned there would be nothing to offer, and the half-width layout below
    // would not apply.
    ASSERT_FALSE(ShopCharacter::Instance()->AllPlayersUnlocked());
    ExpectLaidOut(0.5f, 0.0f, kHalf, "while available");
    EXPECT_TRUE(BannerButtonShown());
    const engine::UIWidget* bannerButton = Banner().showBannerButton->gameObject()->GetComponent<engine::UIWidget>();
    // Centre plus half the width is the button's right edge; at or below 0, the middle, it cannot
    // overlap the buttons beside it.
    EXPECT_LE(bannerButton->transform()->localPosition().x + bannerButton->width() / 2, 0.0f) << "in the left half";

    // Through the data bindings, as a player taps.
    Banner().showBannerButton->onClick.Raise(Banner().showBannerButton->gameObject());
    // Time for the offer screen to open before its parts are used.
    StepFrames(20);
    ASSERT_TRUE(Banner().IsBannerOpen());
    OfferController* screen = Banner().panel->GetComponent<OfferController>();
    ASSERT_NE(screen, nullptr);
    // The screen has to belong to this banner, or the purchase would be reported to another one.
    EXPECT_EQ(screen->referencedBanner, &Banner());
    screen->buyButton->onClick.Raise(screen->buyButton->gameObject());
    // Time for the store's answer to come back and be acted on.
    StepFrames(30);

    // A success unlocks the vehicles, hides the banner's button and closes the offer. The other
    // two outcomes change none of these, so the player can try again from the open offer.
    EXPECT_EQ(EveryVehicleUnlocked(), Succeeds());
    EXPECT_EQ(BannerButtonShown(), !Succeeds());
    EXPECT_EQ(Banner().IsBannerOpen(), !Succeeds());
    if (Succeeds())
        ExpectLaidOut(0.0f, 30.0f, kFull, "after the success");
    else
        ExpectLaidOut(0.5f, 0.0f, kHalf, "after a failed purchase");

    // Opened again, the garage reads what is owned.
    GUIController::Instance()->panelPlayer->SetActive(false);
    // Opening it anew rebuilds the row without a transaction event, so the layout has to come from
    // the stored ownership.
    GUIController::Instance()->OpenPanelPlayer();
    StepFrames(2);
    EXPECT_EQ(BannerButtonShown(), !Succeeds());
    if (Succeeds()) ExpectLaidOut(0.0f, 30.0f, kFull, "reopened after the success");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GarageUnlockAllBannerTest,
                         ::testing::Values("success", "cancel", "BILLING_RESPONSE_RESULT_ERROR"));

}  // namespace
