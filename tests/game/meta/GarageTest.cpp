/*
 * Runs the menu scene's garage and checks what a player sees and pays there: vehicle models, buy
 * and select buttons, upgrades, the unlock-all banner and the skin figures. Tests load the menu,
 * open the garage and then drag the carousel or call its selectors directly. Results are read from
 * three places that have to agree: the panel's widgets, the saved GameData and the
 * PurchasesManager catalogue. Saved coins and levels are set before the garage opens, so that it
 * opens on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UITermBinding.h"
#include "game/core/services/GameData.h"
#include "game/meta/CircularScroll.h"
#include "game/meta/CircularScrollElement.h"
#include "engine/ui/UIAnchorPoint.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopBannerController.h"
#include "engine/anim/Animator.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/SkinSelectorOnCircularScroll.h"
#include "game/meta/VehicleSelectorOnCircularScroll.h"
#include "game/ui/GUIController.h"
#include "game/ui/UpgradesController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The shipped garage: the vehicle carousel over the catalogue's six vehicles.
class GarageTest : public testing_support::GameSceneFixture {
protected:
    // Has to run after LoadMenu and before a test uses the four pointers below, which are null
    // until then. The parts are looked up after a frame with the panel open.
    void OpenGarage() {
        GUIController::Instance()->OpenPanelPlayer();
        StepFrames(1);
        carouselObject = GUIController::Instance()->panelCar->transform()->Find("Carousel")->gameObject();
        carousel = carouselObject->GetComponent<CircularScroll>();
        vehicles = carouselObject->GetComponent<VehicleSelectorOnCircularScroll>();
        upgrades = carouselObject->GetComponent<UI::UpgradesController>();
    }
    // A drag of `pixels` that slows to a pixel a frame before the release, then its glide and settling.
    void Drag(float pixels) {
        // The two moves add up to `pixels`: -100 is sent as -99 and then -1. The glide follows the
        // last move, so it starts from one pixel and adds little to the distance.
        carousel->OnDragStart();
        carousel->OnDrag({pixels + 1.0f, 0.0f});
        carousel->OnDrag({-1.0f, 0.0f});
        carousel->OnDragEnd();
        StepSeconds(2.0);
    }
    // The slot's first child besides the pedestal, or null when the pedestal is alone.
    static engine::GameObject* ModelIn(const CircularScrollElement* slot) {
        for (engine::Transform* child : slot->transform()->children())
            if (child->gameObject()->name != "Pedestal") return child->gameObject();
        return nullptr;
    }
    // Returns the catalogue's own entry, so a change made through it is seen by the garage. `i`
    // must be a valid index, here 0 to 5.
    static Purchases::VehicleData& Vehicle(int i) { return Purchases::PurchasesManager::Instance()->vehicles[static_cast<std::size_t>(i)]; }
    // Looks at the object's own active flag, not its parents', and a path that finds nothing
    // counts as not shown.
    bool Shown(const char* path) const {
        engine::Transform* t = GUIController::Instance()->panelCar->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    // Unlike Shown, this needs the path to exist and to carry a label.
    std::string Text(const char* path) const {
        return GUIController::Instance()->panelCar->transform()->Find(path)->gameObject()->GetComponent<engine::UILabel>()->text();
    }

    engine::GameObject* carouselObject = nullptr;
    CircularScroll* carousel = nullptr;
    VehicleSelectorOnCircularScroll* vehicles = nullptr;
    UI::UpgradesController* upgrades = nullptr;
};

TEST_F(GarageTest, EveryWordTheGarageShowsIsATermAndSwitchesLanguage) {
    LoadMenu();
    engine::GameObject* garage = GUIController::Instance()->panelPlayer;
    // The `true` takes in inactive objects as well, so labels on hidden buttons are checked too.
    for (const engine::UILabel* label : garage->GetComponentsInChildren<engine::UILabel>(true)) {
        const std::string& text = label->text();
        // Takes unsigned char because isalpha is undefined for negative values, which bytes of
        // accented letters can be. Labels without a letter, such as prices, need no term.
        const bool word = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
        if (!word) continue;
        EXPECT_NE(label->gameObject()->GetComponent<engine::UITermBinding>(), nullptr) << label->gameObject()->name << ": " << text;
    }
    const std::string before = engine::LocalizationManager::CurrentLanguage();
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("Spanish"));
    OpenGarage();
    EXPECT_EQ(Text("SelectedMark/Label"), "EN USO");
    EXPECT_EQ(Text("Upgrades/ShieldTitle"), "ESCUDO");
    // The language is held by the manager and not by this scene, so it is put back for the tests
    // that follow.
    engine::LocalizationManager::SetCurrentLanguage(before);
}

TEST_F(GarageTest, EachSlotCarriesItsVehicleOnItsPedestalSeenByTheShopCamera) {
    LoadMenu();
    OpenGarage();
    std::vector<int> entries;
    for (const CircularScrollElement* slot : carousel->dragElements) {
        entries.push_back(slot->Index);
        ASSERT_TRUE(slot->transform()->Find("Pedestal"));
        engine::GameObject* model = ModelIn(slot);
        ASSERT_TRUE(model);
        // The slot must hold the very object the catalogue hands out, not a second copy of it.
        EXPECT_EQ(model, Vehicle(slot->Index).ShopInfo().Model());
        EXPECT_TRUE(model->activeInHierarchy());
        EXPECT_EQ(model->layer, 22);
    }
    // Six vehicles around entry 0: the two slots to its left count back to 4 and 5, and entry 3
    // has no slot.
    EXPECT_EQ(entries, (std::vector<int>{4, 5, 0, 1, 2}));
    EXPECT_TRUE(Shown("SelectedMark"));  // the selected vehicle is centred
    EXPECT_FALSE(Shown("BuyBtt"));
}

TEST_F(GarageTest, ADragSettlesOnTheNextVehicleWhichIsBoughtSelectedAndUpgraded) {
    LoadMenu();
    // Enough for the vehicle at 2000 and the first nitro level at 500, with the rest left over to
    // check the sums.
    GameData::SaveCoin(20000);
    OpenGarage();
    Drag(-100.0f);  // about one spacing to the left
    ASSERT_EQ(carousel->SelectedIndex(), 1);
    // Compared by address: the selector has to point into the catalogue, so that buying changes
    // the entry itself.
    EXPECT_EQ(vehicles->SelectedVehicle(), &Vehicle(1));
    EXPECT_TRUE(Shown("BuyBtt"));
    EXPECT_EQ(Text("BuyBtt/GameCurrencyPrice"), "2000");
    EXPECT_TRUE(Shown("BuyBtt/CoinIcon"));
    EXPECT_FALSE(Shown("BuyBtt/BuckIcon"));
    EXPECT_FALSE(Shown("SelectBtt"));
    EXPECT_FALSE(upgrades->upgradesTweener->playsForward());  // locked: the upgrades slide out

    vehicles->BuyVehicle();
    EXPECT_EQ(GameData::LoadCoin(), 18000);
    EXPECT_TRUE(Vehicle(1).IsUnlocked());
    // Buying also selects the vehicle, which is why the mark replaces the buy button without a
    // further call.
    EXPECT_EQ(ShopCharacter::Instance()->GetSelectedCar(), 1);
    EXPECT_FALSE(Shown("BuyBtt"));
    EXPECT_TRUE(Shown("SelectedMark"));
    EXPECT_TRUE(upgrades->upgradesTweener->playsForward());

    ASSERT_EQ(upgrades->nitroLevels.size(), 10u);
    EXPECT_EQ(Text("Upgrades/NitroBuy/GameCurrencyPrice"), "500");
    upgrades->BuyNitroUpgrade();
    EXPECT_EQ(GameData::LoadCoin(), 17500);
    // The level is stored under the vehicle's index, so this reads vehicle 1 and not the starting
    // one.
    EXPECT_EQ(GameData::LoadNitroLevel(1), 1);
    // One level bought lights the first mark alone; the second still has the locked colour.
    EXPECT_EQ(upgrades->nitroLevels[0]->color(), upgrades->unlockedLevelColor);
    EXPECT_EQ(upgrades->nitroLevels[1]->color(), upgrades->lockedLevelColor);
    // The label has moved on to the price of the second level.
    EXPECT_EQ(Text("Upgrades/NitroBuy/GameCurrencyPrice"), "1000");
}

TEST_F(GarageTest, ABoxPrizeWhileALockedVehicleIsCentredKeepsItsBuyButton) {
    LoadMenu();
    GameData::SaveCoin(20000);
    OpenGarage();
    Drag(-100.0f);
    vehicles->BuyVehicle();  // the handler answered this purchase and is gone
    Drag(-100.0f);
    ASSERT_EQ(carousel->SelectedIndex(), 2);
    ASSERT_TRUE(Shown("BuyBtt"));
    // The call names 3 while entry 2 is centred, so the notice of this unlock must leave the
    // buttons of entry 2 as they are.
    Purchases::PurchasesManager::Instance()->UnlockCarBox(3);
    EXPECT_TRUE(Shown("BuyBtt"));
    EXPECT_FALSE(Shown("SelectedMark"));
}

TEST_F(GarageTest, ClosingTheGarageDestroysTheModelsAndReopeningShowsNewOnes) {
    LoadMenu();
    OpenGarage();
    engine::GameObject* before = ModelIn(carousel->SelectedElement());
    ASSERT_TRUE(before);
    // A handle turns false once its object is destroyed, which the raw pointer `before` could not
    // show.
    engine::Handle<engine::GameObject> old = before;
    GUIController::Instance()->OpenPanelIni();
    // The panel change gets a frame to take effect before the handle is read.
    StepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(Vehicle(0).ShopInfo().model);
    OpenGarage();
    engine::GameObject* after = ModelIn(carousel->SelectedElement());
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->activeInHierarchy());
    // Compared with the catalogue and not with `before`, whose address may be used again once that
    // object is gone.
    EXPECT_EQ(after, Vehicle(0).ShopInfo().Model());
}

TEST_F(GarageTest, AfterTheGarageDestroyedItsModelsTheScorePanelStagesANewOne) {
    LoadMenu();
    OpenGarage();
    // Vehicle 0 is the selected one, so its model is what the score panel must stage later.
    const engine::Handle<engine::GameObject> old = Vehicle(0).ShopInfo().Model();
    ASSERT_TRUE(old);
    GUIController& gui = *GUIController::Instance();
    gui.OpenPanelIni();
    StepFrames(1);
    ASSERT_FALSE(old);
    gui.OpenPanelScore();
    StepFrames(1);
    engine::Transform* holder = gui.skinScore3D->transform();
    // Checked first, since GetChild(0) needs a child.
    ASSERT_GT(holder->childCount(), 0);
    engine::GameObject* staged = holder->GetChild(0)->gameObject();
    EXPECT_TRUE(staged->activeInHierarchy());
    // The panel and the catalogue must share one new model; a leftover reference to the destroyed
    // one would fail here.
    EXPECT_EQ(staged, Vehicle(0).ShopInfo().Model());
}

}  // namespace

namespace {

TEST(UpgradeMarksTest, MarksSpanTheirShareOfTheRowWithGapsBetween) {
    struct Case {
        int i, n;
        float size, left, right;
    };
    // With the gap as the unit, n marks of `size` gaps have a gap before, between and after them.
    // Ten marks of 3 make 30 + 11 = 41 units; mark 9 starts at 9 * 4 + 1 = 37 and ends at 40. One
    // mark of size 1 makes 3 units and fills the middle third.
    for (const Case& c : std::vector<Case>{{0, 10, 3.0f, 1.0f / 41, 4.0f / 41}, {9, 10, 3.0f, 37.0f / 41, 40.0f / 41},
                                           {0, 1, 1.0f, 1.0f / 3, 2.0f / 3}}) {
        const auto [left, right] = UI::UpgradesController::MarkSpan(c.i, c.n, c.size);
        EXPECT_FLOAT_EQ(left, c.left) << c.i << "/" << c.n;
        EXPECT_FLOAT_EQ(right, c.right) << c.i << "/" << c.n;
    }
}

}  // namespace

namespace {

TEST_F(GarageTest, AVehicleAtItsHighestLevelShowsTheMaxTextOnADisabledButton) {
    LoadMenu();
    GameData::SaveCoin(50000);
    // One level below the top, so a single purchase reaches it. The catalogue entry and the saved
    // level are both set, to keep them in step.
    Vehicle(0).nitroLevel = Vehicle(0).nitroMaxLevel - 1;
    // The level comes first, then the vehicle's index.
    GameData::SaveNitroLevel(Vehicle(0).nitroLevel, 0);
    OpenGarage();
    EXPECT_EQ(Text("Upgrades/NitroBuy/GameCurrencyPrice"), "5000");
    upgrades->BuyNitroUpgrade();
    EXPECT_EQ(GameData::LoadCoin(), 45000);
    // The button itself stays in view; its price and coin give way to the text in the
    // RealMoneyPrice label.
    EXPECT_TRUE(Shown("Upgrades/NitroBuy"));
    EXPECT_FALSE(Shown("Upgrades/NitroBuy/GameCurrencyPrice"));
    EXPECT_FALSE(Shown("Upgrades/NitroBuy/CoinIcon"));
    EXPECT_EQ(Text("Upgrades/NitroBuy/RealMoneyPrice"), upgrades->maxLevelPriceText);
    EXPECT_FALSE(upgrades->buyNitroUpgradeReferences.Button->isEnabled());
    // Called directly, past the disabled button, so the refusal has to come from the method
    // itself.
    upgrades->BuyNitroUpgrade();  // refused: nothing changes
    EXPECT_EQ(GameData::LoadCoin(), 45000);
    for (const engine::UISprite* mark : upgrades->nitroLevels) EXPECT_EQ(mark->color(), upgrades->unlockedLevelColor);
}

}  // namespace

namespace {

TEST_F(GarageTest, AVehicleLadderPastTheRowsMarksOrItsPricesIsADataError) {
    LoadMenu();
    const ShopCharacter& shop = *ShopCharacter::Instance();
    const Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    engine::LoadContext fine;
    // The shipped values pass, so an error in a case below comes from the one field it breaks.
    EXPECT_NO_THROW(shop.CheckUpgradeLadders(catalogue, fine));
    struct Case {
        const char* field;
        std::function<void(ShopCharacter&)> breakIt;
    };
    const std::vector<Case> cases = {
        {".NitroMaxLevel", [](ShopCharacter& s) { s.NitroMaxLevel = 9; }},
        {".MultiplierMaxLevel", [](ShopCharacter& s) { s.MultiplierMaxLevel = 0; }},
        {".shieldLevels", [](ShopCharacter& s) { s.shieldLevels.pop_back(); }},
    };
    for (const Case& c : cases) {
        // A fresh object filled field by field, so the live ShopCharacter stays as it was and one
        // case cannot affect the next.
        ShopCharacter copy;
        copy.NitroMaxLevel = shop.NitroMaxLevel;
        copy.ShieldMaxLevel = shop.ShieldMaxLevel;
        copy.MultiplierMaxLevel = shop.MultiplierMaxLevel;
        copy.nitroLevels = shop.nitroLevels;
        copy.shieldLevels = shop.shieldLevels;
        copy.multScoreLevels = shop.multScoreLevels;
        c.breakIt(copy);
        engine::LoadContext ctx;
        try {
            copy.CheckUpgradeLadders(catalogue, ctx);
            // Reached when the check did not throw, which is a failure for these cases.
            ADD_FAILURE() << c.field << " passed";
        } catch (const engine::DataError& e) {
            // The type of the error is not enough: it has to name the field that was broken.
            EXPECT_EQ(e.field, c.field);
        }
    }
}

}  // namespace

namespace {

TEST_F(GarageTest, TheUnlockAllBannerTakesTheLeftHalfUntilItsPurchaseSucceeds) {
    LoadMenu();
    OpenGarage();
    auto* banner = Make("Banner")->AddComponent<ShopBannerController>();
    banner->bannerType = ShopBannerController::BannerType::Cars;
    ASSERT_TRUE(banner->IsBannerAvailable());  // vehicles are still locked
    // Subscriptions follow the carousel's active state: hiding it drops the old banner, and
    // showing it again picks up the one set in between.
    carouselObject->SetActive(false);  // lets go of the shipped banner before the swap
    vehicles->unlockAllItemsController = banner;
    carouselObject->SetActive(true);
    const std::vector<engine::UIWidget*> widgets = {vehicles->buyButtonReferences.ButtonSpriteComponent(),
                                                    vehicles->selectItemButton->GetComponent<engine::UIWidget>(),
                                                    vehicles->itemSelectedWidget->GetComponent<engine::UIWidget>()};
    for (const engine::UIWidget* w : widgets) {
        ASSERT_TRUE(w->leftAnchor);
        // Half of the parent's width with no offset: the left edge starts at the middle and leaves
        // the left half to the banner.
        EXPECT_FLOAT_EQ(w->leftAnchor->relative, 0.5f);
        EXPECT_FLOAT_EQ(w->leftAnchor->absolute, 0.0f);
    }
    // A transaction that ended without success must leave the row as it is.
    banner->OnTransactionFinished.Raise(false);
    EXPECT_FLOAT_EQ(widgets[0]->leftAnchor->relative, 0.5f);
    banner->OnTransactionFinished.Raise(true);
    for (const engine::UIWidget* w : widgets) {
        // Back to the parent's left side, with a margin of 30.
        EXPECT_FLOAT_EQ(w->leftAnchor->relative, 0.0f);
        EXPECT_FLOAT_EQ(w->leftAnchor->absolute, 30.0f);
    }
    carouselObject->SetActive(false);  // unsubscribed when hidden
    // Values that neither layout uses, so a banner event that still got through would show as 0
    // and 30.
    widgets[0]->leftAnchor->Set(0.25f, 1.0f);
    banner->OnTransactionFinished.Raise(true);
    EXPECT_FLOAT_EQ(widgets[0]->leftAnchor->relative, 0.25f);
}

}  // namespace

namespace {

TEST_F(GarageTest, SkinFiguresPlayTheShopStateOutOfStepUnderTheSpotLightShownWithTheCarousel) {
    LoadMenu();
    GUIController& gui = *GUIController::Instance();
    gui.OpenPanelPlayer();
    // The skin panel is opened after the player panel, as a step within the garage.
    gui.OpenPanelSkin();
    StepFrames(1);
    engine::GameObject* skinCarousel = gui.panelSkin->transform()->Find("Carousel")->gameObject();
    auto* skins = skinCarousel->GetComponent<SkinSelectorOnCircularScroll>();
    // Assigned while the carousel is active; the hide and show below then make it follow.
    skins->characterSpotLight = Make("SpotLight");
    skinCarousel->SetActive(false);
    EXPECT_FALSE(skins->characterSpotLight->activeSelf());
    skinCarousel->SetActive(true);
    EXPECT_TRUE(skins->characterSpotLight->activeSelf());
    // Gives the animators a frame to enter their state before it is read.
    StepFrames(1);
    std::vector<float> phases;
    for (const CircularScrollElement* slot : skinCarousel->GetComponent<CircularScroll>()->dragElements) {
        const engine::Animator* animator = slot->GetComponentInChildren<engine::Animator>();
        if (!animator) continue;  // four skins over five slots: one end shares its figure
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName("Shop"));
        phases.push_back(state.normalizedTime);
    }
    // At least four figures must be found, or the spread below would say little.
    ASSERT_GE(phases.size(), 4u);
    std::sort(phases.begin(), phases.end());
    // After sorting, last minus first is the widest difference, so this fails when the figures all
    // play in step.
    EXPECT_GT(phases.back() - phases.front(), 0.01f);
    EXPECT_EQ(skins->selectedCharacter, &Purchases::PurchasesManager::Instance()->characters[0]);
}

}  // namespace
