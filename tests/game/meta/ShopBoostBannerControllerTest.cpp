/*
 * Opens the garage's offers tab in the menu scene, with the clock held and a store whose answer
 * the test picks, and checks prices, pack amounts, purchases and loading errors. Load sets up the
 * services and the scene, StartOfferAgo places the limited offer in time, and OpenOffers opens the
 * panel so that it reads the current state. Purchase results come through the event hub: the
 * starter and boost panels listen there directly, while the unlock-everything screen listens to
 * its banner, which listens to the hub. Listener counts before and after a purchase show that
 * these subscriptions are released.
 */
#include "game/meta/ShopBoostBannerController.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/OfferController.h"
#include "game/meta/Pack.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/SetPackAmounts.h"
#include "game/meta/ShopBannerController.h"
#include "game/meta/TimerOfferController.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Clock;
using engine::PlayerPrefs;

constexpr std::int64_t kNow = 1'780'000'000;  // Unix seconds
// In seconds, the unit of the saved offer time, so 48 * kHour is 172800.
constexpr int kHour = 3600;

// A catalogue pack's amounts (impulses, shields, multipliers, bucks, coins) changed for one test
// and put back after it: the catalogue lives for the process.
class PackChange {
public:
    // The id must be in the catalogue, as the result of the lookup is dereferenced at once. The
    // first copy is taken before the amounts change, because kept_ is initialized ahead of the
    // constructor's body.
    PackChange(const char* id, std::array<int, 5> amounts)
        : pack_(*Purchases::PurchasesManager::Instance()->GetPackWithId(id)), kept_(pack_) {
        pack_.impulsesAmount = amounts[0];
        pack_.shieldsAmount = amounts[1];
        pack_.multipliersAmount = amounts[2];
        pack_.bucksAmount = amounts[3];
        pack_.coinsAmount = amounts[4];
    }
    ~PackChange() { pack_ = kept_; }
    // A copy would write the same pack back a second time when it is destroyed.
    PackChange(const PackChange&) = delete;
    PackChange& operator=(const PackChange&) = delete;

private:
    // A reference into the catalogue, so changes are seen by whatever reads the pack; kept_ is a
    // full copy. pack_ has to stay declared first, because kept_ is initialized from it.
    Purchases::Pack& pack_;
    Purchases::Pack kept_;
};

// The garage's offers tab in the shipped game, with the clock held and the store stand-in
// answering as told.
class GarageOffersTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Clock::SetFixed(Clock::UnixEpochTicks + kNow * Clock::TicksPerSecond);
    }
    void TearDown() override {
        // The services go before the scene and well before dir_, whose path they were given. The
        // clock is released last, as it is shared with the tests that follow.
        plugin_.reset();
        GameSceneFixture::TearDown();
        Clock::UseSystem();
    }
    // The outcome is fixed when the plugin is created, so it holds for the purchases of the whole
    // test. The plugin has to exist before the menu loads, and prices can be read after the four
    // frames.
    void Load(const char* outcome = "success") {
        engine::PluginOptions options;
        options.storeOutcome = engine::StoreOutcome::FromName(outcome);
        plugin_ = engine::ServicesPlugin::Create(options, dir_.path());
        LoadMenu();
        StepFrames(4);  // the store's details are in
    }
    void OpenOffers() {
        GUIController& gui = *GUIController::Instance();
        // Closed first so that a panel already open is really opened anew; the tests call this
        // repeatedly after changing the offer or what is owned.
        gui.panelPlayer->SetActive(false);
        gui.OpenPanelPlayer();
        gui.OpenPanelOffers();
        StepFrames(1);
    }
    static ShopBoostBannerController& Packs() {
        auto* packs = GUIController::Instance()->panelPlayer->GetComponent<ShopBoostBannerController>();
        EXPECT_NE(packs, nullptr);
        return *packs;
    }
    static engine::GameObject* UnlockAll() {
        return GUIController::Instance()->panelUpgrades->transform()->Find("UnlockAll")->gameObject();
    }
    static ShopBannerController& UnlockAllBanner() { return *UnlockAll()->GetComponent<ShopBannerController>(); }
    // The screen sits on the banner's panel and not on the UnlockAll object, so it is reached
    // through the banner.
    static OfferController& UnlockAllScreen() { return *UnlockAllBanner().panel->GetComponent<OfferController>(); }
    static void StartOfferAgo(std::int64_t seconds) {
        // Stores the start as Unix seconds in an int. kNow is 1780000000, below the 32-bit limit
        // of 2147483647, so the cast loses nothing.
        PlayerPrefs::SetInt(TimerOfferController::OfferTimeKey, static_cast<int>(kNow - seconds));
    }
    static std::string PriceOf(const char* productId) { return Orvane::Bridge::getProductLocalizedPrice(productId); }
    static std::size_t HubListeners() { return AppEventHandler::Instance()->OnTransactionFinished.count(); }

    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

TEST_F(GarageOffersTest, TheStarterPanelSellsUnderTheOfferIdOnlyWhileTheOfferRuns) {
    Load();
    ASSERT_EQ(Packs().starterLimitedOfferController,
              engine::GameObject::Find("StarterOffer")->GetComponent<TimerOfferController>())
        << "the home's offer";
    // With equal prices the checks below could not tell which of the two ids is on sale.
    ASSERT_NE(PriceOf(ShopBoostBannerController::StarterPackId), PriceOf(ShopBoostBannerController::StarterPackOfferId));
    // Each amount told apart, and the offer pack's contents told apart from the regular pack's,
    // which the panel shows under either price.
    PackChange starter(ShopBoostBannerController::StarterPackId, {1, 2, 3, 4, 5});
    // If the panel took its contents from the offer pack, the labels would read X91 to X95 instead
    // of X1 to X5.
    PackChange offer(ShopBoostBannerController::StarterPackOfferId, {91, 92, 93, 94, 95});
    PackChange boost(ShopBoostBannerController::BoostPackId, {6, 7, 8, 9, 10});
    const struct {
        const char* what;
        std::int64_t startedAgo;  // -1: not started
        const char* onSale;
    } cases[] = {
        {"not started", -1, ShopBoostBannerController::StarterPackId},
        {"just started", 0, ShopBoostBannerController::StarterPackOfferId},
        {"its last second", 48 * kHour, ShopBoostBannerController::StarterPackOfferId},
        {"a second after its end", 48 * kHour + 1, ShopBoostBannerController::StarterPackId},
    };
    // The offer's end is inclusive: started 172800 s ago it still sells, at 172801 s the regular
    // id is back. A missing key means no offer, so that case deletes what an earlier one could
    // have saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.startedAgo < 0)
            PlayerPrefs::DeleteKey(TimerOfferController::OfferTimeKey);
        else
            StartOfferAgo(c.startedAgo);
        OpenOffers();
        EXPECT_EQ(Packs().StarterPackOnSale(), c.onSale);
        EXPECT_EQ(Packs().starterPackPrice->text(), PriceOf(c.onSale));
        EXPECT_EQ(Packs().boostPackPrice->text(), PriceOf(ShopBoostBannerController::BoostPackId));
        const std::vector<std::string> shown = {
            Packs().starterPackImpulsesAmount->text(),    Packs().starterPackShieldsAmount->text(),
            Packs().starterPackMultipliersAmount->text(), Packs().starterPackBucksAmount->text(),
            Packs().starterPackCoinsAmount->text(),       Packs().boostPackImpulsesAmount->text(),
            Packs().boostPackShieldsAmount->text(),       Packs().boostPackMultipliersAmount->text(),
            Packs().boostPackBucksAmount->text(),         Packs().boostPackCoinsAmount->text()};
        EXPECT_EQ(shown, (std::vector<std::string>{"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10"}));
        EXPECT_TRUE(Packs().starterPack->activeSelf());
        EXPECT_FALSE(Packs().boostPack->activeSelf());
    }
    // Ownership is saved under the regular pack's name, and the panel takes it in when it is
    // opened again.
    GameData::SavePackUnlocked("StarterPack", true);
    OpenOffers();
    EXPECT_FALSE(Packs().starterPack->activeSelf()) << "owned: the boost pack is shown instead";
    EXPECT_TRUE(Packs().boostPack->activeSelf());
}

// Runs each of its tests once per store outcome. Succeeds gives the expected side, so one body
// covers both the purchase and the failures.
class GarageOfferOutcomeTest : public GarageOffersTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool Succeeds() const { return std::string(GetParam()) == "success"; }
};

TEST_P(GarageOfferOutcomeTest, TheStarterPanelGivesWayToTheBoostPanelOnlyOnItsOwnSuccess) {
    Load(GetParam());
    // One hour into the 48, so the click buys under the offer id. That is why StarterPackOffer
    // gets unlocked and StarterPack stays locked.
    StartOfferAgo(kHour);
    OpenOffers();
    const std::size_t listeners = HubListeners();
    Packs().OnStarterPackClicked();
    Packs().OnStarterPackClicked();  // a second tap while pending listens no more
    EXPECT_EQ(HubListeners(), listeners + 1);
    // Time for the store's answer to arrive. By then the listener must be gone whatever the
    // outcome was, or a later purchase elsewhere would reach this panel.
    StepFrames(30);
    EXPECT_EQ(HubListeners(), listeners) << "no subscription left";
    EXPECT_FALSE(Packs().IsPurchasePending());
    EXPECT_EQ(GameData::IsPackUnlocked("StarterPackOffer"), Succeeds()) << "bought under the offer id";
    EXPECT_FALSE(GameData::IsPackUnlocked("StarterPack"));
    EXPECT_EQ(Packs().starterPack->activeSelf(), !Succeeds());
    EXPECT_EQ(Packs().boostPack->activeSelf(), Succeeds());
}

TEST_P(GarageOfferOutcomeTest, TheUnlockEverythingScreenShowsTheOwnedMessageOnlyAfterItsSuccess) {
    Load(GetParam());
    OpenOffers();
    UnlockAllBanner().OnShowBannerButtonClicked();
    // Lets the banner's opening run before the screen is looked at.
    StepFrames(20);
    OfferController& screen = UnlockAllScreen();
    ASSERT_TRUE(UnlockAllBanner().IsBannerOpen());
    EXPECT_EQ(screen.price->text(), PriceOf("com.tq.marrowfen.unlockall"));
    EXPECT_FALSE(screen.ownedMessage->activeSelf());
    EXPECT_TRUE(screen.buyButton->isEnabled());
    // Collects each result the banner passes on, so a result raised twice would show as a second
    // entry. It is added before the count is taken, so bannerListeners already includes it.
    std::vector<bool> heard;
    UnlockAllBanner().OnTransactionFinished.Add([&heard](bool ok) { heard.push_back(ok); });
    const std::size_t bannerListeners = UnlockAllBanner().OnTransactionFinished.count();
    const std::size_t hubListeners = HubListeners();
    screen.buyButton->onClick.Raise(screen.buyButton->gameObject());  // through the data binding
    // A second tap while the first purchase is pending. The counts below may grow by one each: the
    // screen on the banner and the banner on the hub.
    screen.OnBuyClicked();
    EXPECT_EQ(UnlockAllBanner().OnTransactionFinished.count(), bannerListeners + 1);
    EXPECT_EQ(HubListeners(), hubListeners + 1);
    StepFrames(30);
    EXPECT_EQ(heard, std::vector<bool>{Succeeds()}) << "once";
    EXPECT_EQ(UnlockAllBanner().OnTransactionFinished.count(), bannerListeners) << "the screen let go";
    EXPECT_EQ(HubListeners(), hubListeners) << "the banner let go";
    EXPECT_EQ(screen.ownedMessage->activeSelf(), Succeeds());
    EXPECT_EQ(screen.buyButton->isEnabled(), !Succeeds());
    EXPECT_EQ(UnlockAllBanner().IsBannerOpen(), !Succeeds()) << "closed by its tween, then hidden";
    EXPECT_EQ(UnlockAllBanner().showBannerButton->gameObject()->activeSelf(), !Succeeds());

    // Opened again later, the screen reads what is owned.
    GUIController::Instance()->panelPlayer->SetActive(false);
    OpenOffers();
    // Called directly, because after a success the button itself is hidden. The message and the
    // button state must now come from what is saved as owned, as no transaction runs this time.
    UnlockAllBanner().OnShowBannerButtonClicked();
    StepFrames(1);
    EXPECT_EQ(screen.ownedMessage->activeSelf(), Succeeds());
    EXPECT_EQ(screen.buyButton->isEnabled(), !Succeeds());
}

// One success and two different failures, which have to leave the panels in the same state as each
// other.
INSTANTIATE_TEST_SUITE_P(Outcomes, GarageOfferOutcomeTest,
                         ::testing::Values("success", "cancel", "BILLING_RESPONSE_RESULT_ERROR"));

TEST_F(GarageOffersTest, NoPurchaseStartsOrListensBeforeTheRoadHasLoaded) {
    Load();
    OpenOffers();
    // Stands for a road still loading. The click must be dropped before it subscribes, as a
    // listener left behind would take the success raised below for its own and bring up the boost
    // pack.
    PatternSystem::Instance()->loadingComplete = false;
    const std::size_t listeners = HubListeners();
    Packs().OnBoostPackClicked();
    EXPECT_EQ(HubListeners(), listeners);
    StepFrames(30);
    // The flag is put back before the raise, so the panels stay as they are because nobody listens
    // and not because loading is unfinished.
    PatternSystem::Instance()->loadingComplete = true;
    // Someone else's success afterwards must not swap the panels.
    AppEventHandler::Instance()->OnTransactionFinished.Raise(true);
    EXPECT_TRUE(Packs().starterPack->activeSelf());
    EXPECT_FALSE(Packs().boostPack->activeSelf());
}

// Each reference the garage's offers need, taken away from the shipped objects one at a time.
TEST_F(GarageOffersTest, AMissingReferenceIsADataErrorNamingItsField) {
    Load();
    ShopBoostBannerController& packs = Packs();
    OfferController& screen = UnlockAllScreen();
    ShopBannerController& banner = UnlockAllBanner();
    // Runs one component's load check with a fresh context and turns the result into text: the
    // field named by the error, or "(accepted)". The context's field starts as the type name, and
    // the error adds the member to it, as in OfferController.price.
    const auto check = [](const auto& component, const char* type, const std::string& file) -> std::string {
        engine::LoadContext ctx;
        ctx.file = file;
        ctx.field = type;
        try {
            component.CheckLoaded(ctx);
        } catch (const engine::DataError& e) {
            return e.field;
        }
        return "(accepted)";
    };
    // The untouched components must pass first; otherwise an error below could come from something
    // other than the reference taken away.
    EXPECT_EQ(check(packs, "ShopBoostBannerController", "scenes/GamePlay.json"), "(accepted)");
    EXPECT_EQ(check(screen, "OfferController", "scenes/GamePlay.json"), "(accepted)");
    EXPECT_EQ(check(banner, "ShopBannerController", "scenes/GamePlay.json"), "(accepted)");

    // Takes the pointer by reference, so the component itself loses it during the check. EXPECT_EQ
    // does not leave the lambda on a mismatch, so the reference is put back either way and the
    // next call starts from a complete component.
    const auto without = [&](auto*& reference, const auto& component, const char* type, const char* field) {
        auto* kept = reference;
        reference = nullptr;
        EXPECT_EQ(check(component, type, "scenes/GamePlay.json"), std::string(type) + "." + field);
        reference = kept;
    };
    without(packs.starterPackPrice, packs, "ShopBoostBannerController", "starterPackPrice");
    without(packs.boostPackCoinsAmount, packs, "ShopBoostBannerController", "boostPackCoinsAmount");
    without(packs.starterPackBucksAmount, packs, "ShopBoostBannerController", "starterPackBucksAmount");
    without(packs.boostPack, packs, "ShopBoostBannerController", "boostPack");
    without(packs.starterLimitedOfferController, packs, "ShopBoostBannerController", "starterLimitedOfferController");
    without(screen.referencedBanner, screen, "OfferController", "referencedBanner");
    without(screen.ownedMessage, screen, "OfferController", "ownedMessage");
    without(screen.buyButton, screen, "OfferController", "buyButton");
    without(screen.price, screen, "OfferController", "price");
    without(banner.panel, banner, "ShopBannerController", "panel");
    without(banner.bannerScaleTweener, banner, "ShopBannerController", "bannerScaleTweener");
    without(banner.showBannerButton, banner, "ShopBannerController", "showBannerButton");

    // On a prefab's root the offer of another panel is the including file's to give; the rest is not.
    TimerOfferController* offer = packs.starterLimitedOfferController;
    // The same null that was an error for the scene file passes here, because the component's
    // object is listed among the file's roots. The exception covers this one field: a missing
    // price still throws in the same context.
    packs.starterLimitedOfferController = nullptr;
    engine::LoadContext prefab;
    prefab.file = "prefabs/gui/PanelPlayer.json";
    prefab.field = "ShopBoostBannerController";
    prefab.fileRoots = {packs.gameObject()};
    EXPECT_NO_THROW(packs.CheckLoaded(prefab));
    engine::UILabel* price = packs.boostPackPrice;
    packs.boostPackPrice = nullptr;
    EXPECT_THROW(packs.CheckLoaded(prefab), engine::DataError);
    packs.boostPackPrice = price;
    packs.starterLimitedOfferController = offer;

    // A filled field can be refused too: the id is looked up among the store's products, not just
    // checked for being there.
    const std::string sold = banner.productId;
    banner.productId = "com.tq.marrowfen.unlockeverything";
    EXPECT_EQ(check(banner, "ShopBannerController", "scenes/GamePlay.json"), "ShopBannerController.productId")
        << "a product the store does not sell";
    banner.productId = sold;

    // The offer's contents name their pack by id, and loading looks that id up in the catalogue.
    // The object is first checked as it is, so the error after the change is due to the id.
    SetPackAmounts& contents =
        *engine::GameObject::Find("StarterOffer")->transform()->Find("Panel/Contents")->gameObject()->GetComponent<SetPackAmounts>();
    EXPECT_EQ(check(contents, "SetPackAmounts", "prefabs/gui/PanelIni.json"), "(accepted)");
    const std::string shown = contents.packId;
    contents.packId = "com.tq.marrowfen.megapack";
    EXPECT_EQ(check(contents, "SetPackAmounts", "prefabs/gui/PanelIni.json"), "SetPackAmounts.packId")
        << "a pack the catalogue does not hold";
    contents.packId = shown;
}

}  // namespace
