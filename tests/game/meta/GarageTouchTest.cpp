#include <gtest/gtest.h>

#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/services/GameData.h"
#include "game/meta/CircularScroll.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopBannerController.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "game/ui/UpgradesController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The shipped garage driven by touches, as a player reaches it: a swipe over the models goes
// to the carousel through the shop camera's collider touches, taps to the garage's buttons.
class GarageTouchTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
    }
    // The screen pixel of a garage widget's centre (the GUI root is 960 units over 960 pixels).
    static glm::vec2 PixelOf(const char* path) {
        const engine::Transform* t = GUIController::Instance()->panelCar->transform()->Find(path);
        const glm::vec3 p = t->position();
        return {270.0f + p.x, 480.0f + p.y};
    }
    engine::ScriptedInputSource* input = nullptr;
};

TEST_F(GarageTouchTest, ASwipeOverTheModelsSettlesOnTheNextVehicleWhichTapsBuyAndUpgrade) {
    LoadMenu();
    GameData::SaveCoin(10000);
    GUIController::Instance()->OpenPanelPlayer();
    StepFrames(2);
    CircularScroll* carousel =
        GUIController::Instance()->panelCar->transform()->Find("Carousel")->gameObject()->GetComponent<CircularScroll>();
    // A slow swipe: 60 pixels and the glide of its last 2 pixels a frame take the row most of
    // a spacing to the left, and the settling finishes it.
    input->Swipe({420.0f, 560.0f}, {360.0f, 560.0f}, 30);
    StepSeconds(3.0);
    ASSERT_EQ(carousel->SelectedIndex(), 1);

    input->Tap(PixelOf("BuyBtt"));
    StepFrames(3);
    EXPECT_EQ(GameData::LoadCoin(), 8000);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Player_1"), "True");
    EXPECT_EQ(ShopCharacter::Instance()->GetSelectedCar(), 1);

    StepSeconds(0.5);  // the upgrade block slides in
    input->Tap(PixelOf("Upgrades/NitroBuy"));
    StepFrames(3);
    EXPECT_EQ(GameData::LoadCoin(), 7500);
    const auto* upgrades = carousel->gameObject()->GetComponent<UI::UpgradesController>();
    EXPECT_EQ(upgrades->nitroLevels[0]->color(), upgrades->unlockedLevelColor);
    EXPECT_EQ(upgrades->buyNitroUpgradeReferences.GameCurrencyPriceLabel->text(), "1000");
}

TEST_F(GarageTouchTest, ATapOnTheCarPanelsUnlockAllButtonOpensItsOffer) {
    LoadMenu();
    GUIController::Instance()->OpenPanelPlayer();
    StepFrames(2);
    auto* banner = GUIController::Instance()->panelCar->transform()->Find("UnlockAll")->gameObject()->GetComponent<ShopBannerController>();
    ASSERT_NE(banner, nullptr);
    input->Tap(PixelOf("UnlockAll/ShowBtt"));
    StepFrames(20);
    EXPECT_TRUE(banner->IsBannerOpen());
}

}  // namespace
