/*
 * Drives the ad hub through its callbacks and through the real ad plug-in, and checks what it pays
 * and when it shows an ad. A callback may come from another thread, while the game changes only
 * when a later frame runs, so several tests look both before and after the step. Ads moves the
 * plug-in's clock and the game's together; StepSeconds and StepFrames move the game's alone. Some
 * tests set the hub's flags directly to reach a state without waiting for it.
 */
#include "game/meta/AppEventHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "engine/render/Camera.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

using AdTypes = OrvaneMediation::AdTypes;

namespace {

// The game headless with the real ad plug-in on a clock the test moves: nothing the plug-in
// reports changes the game before the next frame step.
class HubAdsRulesTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        plugin = std::make_unique<engine::AdMediationPlugin>(engine::AdSettings{},
                                                             engine::AdMediationPlugin::TimeSource::Manual);
    }
    void TearDown() override {
        // Shut down before the game is torn down, so that no callback arrives for a hub that is
        // gone.
        plugin->Shutdown();
        GameSceneFixture::TearDown();
    }
    // The menu with every ad loaded and the "enter-game" interstitial shown and closed.
    void MenuWithAdsReady() {
        // The order matters: the first wait loads the ads, the zero step gives a frame in which
        // the interstitial goes up, the third ends its showing and the last loads the next one,
        // without which a later request would find no ad.
        LoadMenu();
        Ads(engine::AdSettings{}.loadDelaySeconds);
        Ads(0.0);
        Ads(engine::AdSettings{}.showSeconds);
        Ads(engine::AdSettings{}.loadDelaySeconds);
    }
    // Moves the plug-in's clock and the game's alike, as a headless run does; the main
    // thread acts on what the plug-in reported in the first frame after.
    void Ads(double seconds) {
        // The plug-in moves first, so its reports are waiting when the game's frames run. Zero
        // seconds still run one frame, enough to act on a report.
        plugin->AdvanceForTests(seconds);
        if (seconds > 0.0) {
            StepSeconds(seconds);
        } else {
            StepFrames(1);
        }
    }
    // A callback as the plug-in's thread would make it.
    static void FromPluginThread(const std::function<void(AppEventHandler&)>& call) {
        AppEventHandler& hub = *AppEventHandler::Instance();
        // Joined before returning, so the callback has finished when the test goes on; whatever
        // has not changed by then is waiting for a frame, not for the thread.
        std::thread([&] { call(hub); }).join();
    }
    static AppEventHandler& Hub() { return *AppEventHandler::Instance(); }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }

    std::unique_ptr<engine::AdMediationPlugin> plugin;
};

TEST_F(HubAdsRulesTest, TwoRewardsBeforeOneFrameStepPayOnceAndNothingChangesBeforeIt) {
    LoadMenu();
    StartRace();  // neither the save-me nor the home panel
    const int coins = GameData::LoadCoin();
    // Both rewards arrive before a frame runs and share one payment: coins + freeCoins, not coins
    // + 2 * freeCoins. The three extra frames later show that a second payment is not merely late.
    FromPluginThread([](AppEventHandler& hub) {
        hub.OnReward(AdTypes::VIDEOREWARDED, "Sim Network", "coins");
        hub.OnReward(AdTypes::VIDEOREWARDED, "Sim Network", "coins");
    });
    EXPECT_EQ(GameData::LoadCoin(), coins) << "nothing before the frame step";
    StepFrames(1);
    EXPECT_EQ(GameData::LoadCoin(), coins + Shop().freeCoins);
    StepFrames(3);
    EXPECT_EQ(GameData::LoadCoin(), coins + Shop().freeCoins);
    // With freeCoins at 0 the comparisons above would hold without any payment.
    EXPECT_GT(Shop().freeCoins, 0);
}

// Each row: the zone the reward came from and where the player is.
struct ZoneRow {
    const char* name;
    const char* zone;
    bool saveMeOpen;
    int coins;        // in units of freeCoins
    int freeBoxes;    // counted 0.1 s later
    bool saveMePaid;  // the save-me video's completion ran
};

class HubRewardZoneTest : public HubAdsRulesTest, public ::testing::WithParamInterface<ZoneRow> {};

TEST_P(HubRewardZoneTest, ARewardIsPaidByItsZone) {
    const ZoneRow& row = GetParam();
    testing_support::LogCapture log;
    LoadMenu();
    // An open offer needs a dead player in a race. The other rows stay on the home panel, where a
    // late save-me reward pays nothing.
    if (row.saveMeOpen) {
        StartRace();
        testing_support::GameSceneFixture::Race().ageless = false;
        KillPlayer();
        GUIController::Instance()->SaveMeOn(0.0f);
    }
    const int coins = GameData::LoadCoin();
    const int boxes = GameData::LoadFreeBoxCount();
    FromPluginThread([&](AppEventHandler& hub) { hub.OnReward(AdTypes::VIDEOREWARDED, "Sim Network", row.zone); });
    StepFrames(1);
    EXPECT_EQ(GameData::LoadFreeBoxCount(), boxes) << "the free box waits a tenth of a second";
    // Just past the 0.1 seconds the box waits. A "free-box" reward has then added one box and no
    // coins, a "coins" reward freeCoins and no box.
    StepSeconds(0.12);
    EXPECT_EQ(GameData::LoadCoin(), coins + row.coins * Shop().freeCoins);
    EXPECT_EQ(GameData::LoadFreeBoxCount(), boxes + row.freeBoxes);
    // The save-me video's completion reports the save-me it pays for.
    EXPECT_EQ(log.Contains("Analytics event: \"SaveMe_"), row.saveMePaid) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Zones, HubRewardZoneTest,
                         ::testing::Values(ZoneRow{"SaveMeWhileItsOfferIsOpen", "save-me", true, 0, 0, true},
                                           ZoneRow{"SaveMeLateOnTheHomePanel", "save-me", false, 0, 0, false},
                                           ZoneRow{"FreeBoxOnTheHomePanel", "free-box", false, 0, 1, false},
                                           ZoneRow{"FreeBoxWhileTheSaveMeIsOpen", "free-box", true, 0, 1, false},
                                           ZoneRow{"AnyOtherZone", "coins", false, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubAdsRulesTest, ASaveMeVideoClosedUnrewardedOrFailingToShowLetsTheCountDownGoOn) {
    const std::vector<std::pair<const char*, std::function<void(AppEventHandler&)>>> rows = {
        {"closed early",
         [](AppEventHandler& hub) {
             hub.OnShow(AdTypes::VIDEOREWARDED, "Sim Network", "save-me");
             hub.OnClose(AdTypes::VIDEOREWARDED, "Sim Network", "save-me");
         }},
        {"failed to show", [](AppEventHandler& hub) { hub.OnError("no ad loaded", AdTypes::VIDEOREWARDED, "save-me"); }},
    };
    LoadMenu();
    StartRace();
    KillPlayer();
    GUIController::Instance()->SaveMeOn(0.0f);
    for (const auto& [name, call] : rows) {
        SCOPED_TRACE(name);
        // Paused anew for each row, because the row before ended its pause.
        Run().PauseSaveMeCountDown();
        FromPluginThread(call);
        EXPECT_TRUE(Run().pauseSaveMe);
        StepFrames(1);
        EXPECT_FALSE(Run().pauseSaveMe);
    }
    // A rewarded one is no failed video: the save-me it pays for takes over.
    FromPluginThread([](AppEventHandler& hub) {
        hub.OnShow(AdTypes::VIDEOREWARDED, "Sim Network", "save-me");
        hub.OnReward(AdTypes::VIDEOREWARDED, "Sim Network", "save-me");
        hub.OnClose(AdTypes::VIDEOREWARDED, "Sim Network", "save-me");
    });
    // No frame has run yet, so these are the flags as the three callbacks left them: a reward
    // between show and close keeps the close from counting as an unrewarded video.
    EXPECT_FALSE(Hub().saveMeVideoUnrewarded);
    EXPECT_TRUE(Hub().rewardedShow);
    StepFrames(1);
    // The paid video revives the car at the end of that frame and ends the offer's wait.
    EXPECT_FALSE(GUIController::Instance()->IsPanelSaveMe());
    EXPECT_FALSE(Run().pauseSaveMe);
}

TEST_F(HubAdsRulesTest, ABannerNeverMutesAndItsCloseArmsTheReturnInterstitialFiveSecondsLater) {
    LoadMenu();
    FromPluginThread([](AppEventHandler& hub) { hub.OnShow(AdTypes::BANNER, "Sim Network", "banner-whole-game"); });
    StepFrames(1);
    EXPECT_FALSE(Hub().isShowingAd);
    FromPluginThread([](AppEventHandler& hub) { hub.OnClose(AdTypes::BANNER, "Sim Network", "banner-whole-game"); });
    StepFrames(1);
    // Together with the frame before it this stays under five seconds; the 0.15 that follow go
    // over.
    StepSeconds(4.9);
    EXPECT_FALSE(Hub().anuncio);
    StepSeconds(0.15);
    EXPECT_TRUE(Hub().anuncio);
}

// Each row: what holds when the focus comes back with the ad-ready flag set.
struct FocusRow {
    const char* name;
    // Takes the base fixture because HubFocusTest is declared further down and needs this type
    // itself. Rows that start a race cast it back, which holds because HubFocusTest is what runs
    // them.
    std::function<void(HubAdsRulesTest&)> arrange;
    bool focus;
    const char* shownZone;  // the interstitial on screen a second later; empty: none
};

class HubFocusTest : public HubAdsRulesTest, public ::testing::WithParamInterface<FocusRow> {
public:
    // This name hides the fixture's own Race(), so the race state has to be reached through the
    // qualified name.
    void Race(bool paused) {
        StartRace();
        testing_support::GameSceneFixture::Race().pause = paused;
    }
};

TEST_P(HubFocusTest, TheReturnInterstitialShowsOnlyWhereTheRuleAllows) {
    const FocusRow& row = GetParam();
    MenuWithAdsReady();
    StepSeconds(5.1);  // the ad-ready delay after the close, and past the start-up guard
    ASSERT_TRUE(Hub().anuncio) << "an ad closed more than five seconds ago";
    row.arrange(*this);
    // The loss comes first so that the focus is really regained afterwards; the FocusLost row
    // reports a second loss instead.
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyFocus(row.focus);
    // The plug-in's clock stands still during this wait, so an ad put up in it cannot have run out
    // before the zone is read.
    StepSeconds(1.05);
    Ads(0.0);
    EXPECT_EQ(plugin->showingZone(), row.shownZone);
}

// In WithinTwoSecondsOfAPurchase the purchase is 1 second old at the focus and 2.05 at the end of
// the wait, so a rule that looked only at the end would let the ad through. A paused race allows
// the ad, and resuming takes that away again.
INSTANTIATE_TEST_SUITE_P(
    Rows, HubFocusTest,
    ::testing::Values(
        FocusRow{"OnTheHomePanel", [](HubAdsRulesTest&) {}, true, "application-did-become-active"},
        FocusRow{"FocusLost", [](HubAdsRulesTest&) {}, false, ""},
        FocusRow{"WhileBuying", [](HubAdsRulesTest&) { ShopCharacter::Instance()->buying = true; }, true, ""},
        FocusRow{"WithinTwoSecondsOfAPurchase",
                 [](HubAdsRulesTest&) { ShopCharacter::Instance()->buyingEnd = engine::Time::time() - 1.0f; }, true,
                 ""},
        FocusRow{"RightAfterAFullScreenAd", [](HubAdsRulesTest&) { AppEventHandler::Instance()->isShowingAd = true; },
                 true, ""},
        FocusRow{"WithNoAds", [](HubAdsRulesTest&) { GameData::SaveNoAds(true); }, true, ""},
        FocusRow{"InARunningRace", [](HubAdsRulesTest& t) { static_cast<HubFocusTest&>(t).Race(false); }, true, ""},
        FocusRow{"InAPausedRace", [](HubAdsRulesTest& t) { static_cast<HubFocusTest&>(t).Race(true); }, true,
                 "application-did-become-active"},
        FocusRow{"InAPausedRaceWhileItResumes",
                 [](HubAdsRulesTest& t) {
                     static_cast<HubFocusTest&>(t).Race(true);
                     GUIController::Instance()->resuming = true;
                 },
                 true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubAdsRulesTest, TheFocusWithinTwoSecondsOfStartUpShowsNothing) {
    LoadMenu();
    // Armed by hand, because the five-second delay after a close cannot have passed within two
    // seconds of the start.
    Hub().anuncio = true;
    engine::Application::NotifyFocus(true);
    EXPECT_TRUE(Hub().anuncio) << "the rule stopped before the flag";
}

TEST_F(HubAdsRulesTest, AFullScreenAdTakesTheFocusAndItsReturnOnlyClearsTheShowingFlag) {
    MenuWithAdsReady();
    // Goes past the two-second start-up guard, so the guard cannot be what keeps the ad away at
    // the end.
    StepSeconds(2.5);
    OrvaneMediation::ShowInterstitialWithZone("main-menu");
    Ads(0.0);
    StepFrames(1);  // the focus loss arrives through the main-thread queue
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_TRUE(Hub().isShowingAd);
    Hub().anuncio = true;  // as if an earlier ad had armed it
    Ads(engine::AdSettings{}.showSeconds);  // the close, and the focus back on this frame's drain
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_FALSE(Hub().isShowingAd);
    EXPECT_TRUE(Hub().anuncio) << "the return from an ad only cleared the showing flag";
    // Longer than the second or so in which a permitted interstitial appears in the focus tests.
    StepSeconds(1.5);
    Ads(0.0);
    EXPECT_EQ(plugin->showingZone(), "") << "the return from an ad is not an occasion for another";
}

TEST(HubTabletTest, ADiagonalOfSixAndAHalfInchesOrMoreIsATabletAndAnUnknownDensityAPhone) {
    struct Row {
        int width, height;
        float dpi;
        bool tablet;
    };
    // The diagonal comes from both sides divided by the density: 2.49 by 5.99 inches give 6.49, a
    // phone, and 5.82 by 7.76 give 9.70, a tablet. An unusable density has to be ruled out
    // separately: at -100 the squares would still add up to about 11 inches, and at 0 the division
    // would give infinity.
    const Row rows[] = {
        {400, 960, 160.0f, true},   // 2.5 x 6 inches: exactly 6.5
        {399, 958, 160.0f, false},  // a hair under
        {1536, 2048, 264.0f, true},
        {540, 960, 240.0f, false},
        {540, 960, 0.0f, false},
        {540, 960, -100.0f, false},
        {540, 960, std::numeric_limits<float>::quiet_NaN(), false},
        {540, 960, std::numeric_limits<float>::infinity(), false},
    };
    for (const Row& row : rows) {
        engine::Application::SetScreenSize(row.width, row.height);
        engine::Application::SetScreenDpi(row.dpi);
        EXPECT_EQ(AppEventHandler::isTablet(), row.tablet) << row.width << "x" << row.height << " at " << row.dpi;
    }
    // Screen size and density are process-wide and there is no fixture here to put them back for
    // later tests.
    engine::Application::ResetForTests();
}

TEST_F(HubAdsRulesTest, TheBannerShiftsEveryCameraButTheBlackOneAboveItsStrip) {
    struct Row {
        float dpi;
        float strip;
    };
    // At 160 dpi this screen measures exactly 6.5 inches and is a tablet with a strip of 90; with
    // no known density it is a phone with 150. The camera's y becomes 90 / 960 = 0.09375 or 150 /
    // 960 = 0.15625.
    for (const Row row : {Row{160.0f, 90.0f}, Row{0.0f, 150.0f}}) {
        SCOPED_TRACE(row.dpi);
        engine::Application::SetScreenSize(400, 960);
        engine::Application::SetScreenDpi(row.dpi);
        // The flag is static and outlives the previous round's hub; clearing it lets the next one
        // start as the first of the process.
        AppEventHandler::listnersAddedBilling = false;
        LoadMenu();
        EXPECT_EQ(AppEventHandler::finalSize, row.strip);
        Hub().haveToChangeCameras = true;
        StepFrames(1);
        int shifted = 0;
        for (engine::Camera* camera : engine::Camera::allCameras()) {
            if (camera->gameObject()->tag == AppEventHandler::BLACK_CAMERA_TAG) {
                EXPECT_EQ(camera->rect(), glm::vec4(0, 0, 1, 1));
            } else {
                EXPECT_FLOAT_EQ(camera->rect().y, row.strip / 960.0f) << camera->gameObject()->name;
                ++shifted;
            }
        }
        // Without this the loop would also pass if the black camera were the only one.
        EXPECT_GT(shifted, 0);
    }
}

TEST_F(HubAdsRulesTest, TheNoAdsPurchaseStopsTheFirstBannerAndTheEnterGameInterstitial) {
    GameData::SaveNoAds(true);
    LoadMenu();
    // The same waits bring up the enter-game interstitial in MenuWithAdsReady, so an empty zone
    // here is due to the purchase and not to an ad still loading.
    Ads(engine::AdSettings{}.loadDelaySeconds);
    Ads(0.0);
    EXPECT_EQ(plugin->bannerZone(), "");
    EXPECT_EQ(plugin->showingZone(), "");
    EXPECT_FALSE(Hub().haveToChangeCameras);
}

}  // namespace
