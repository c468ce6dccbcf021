/*
 * Checks how the event hub drives advertising, first within the whole game and then callback by
 * callback, and how its scene data is validated. The full-game tests run a real in-process ad
 * plug-in whose clock moves only when the test advances it; each advance is followed by a frame so
 * the hub can act on what was reported. The callback tests replace the platform object with a
 * recorder and call the hub directly, comparing its flags, log lines and requested zones. The data
 * tests build small scenes from the test data folder and inspect the error raised for a bad field.
 */
#include "game/meta/AppEventHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/ui/GUIController.h"
#include "tests/support/FakeMediationObject.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShippedDataFixture.h"
#include "tests/support/WorldFixture.h"

using AdTypes = OrvaneMediation::AdTypes;

namespace {

// The game as it runs headless, with the in-process ad plug-in on a clock the test moves.
class HubAdsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Created before any test calls LoadMenu, so the plug-in is there when the hub sets up its
        // ads. Manual time means that no load or show ends by itself.
        plugin = std::make_unique<engine::AdMediationPlugin>(engine::AdSettings{},
                                                             engine::AdMediationPlugin::TimeSource::Manual);
    }
    void TearDown() override {
        // Shut down while the scene still exists; the object itself is destroyed later with the
        // fixture.
        plugin->Shutdown();
        GameSceneFixture::TearDown();
    }

    // Lets the plug-in's clock catch up, then the main thread act on what it reported.
    void AdsAdvance(double seconds) {
        plugin->AdvanceForTests(seconds);
        StepFrames(1);
    }
    void FinishRace() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(PlayRace());
        KillPlayer();
        Run().ResetGame();
        // A finished race may end on a new record, which has to be tapped away before the score
        // panel's wait can run.
        TapThroughNewRecord();
        StepSeconds(1.0);  // the score panel's wait before its interstitial
        // A zero advance moves no time but still lets the plug-in handle the new request and the
        // game run a frame.
        AdsAdvance(0.0);
    }
    // Lets a full-screen ad end and the next one load.
    void CloseAd() {
        // Two separate steps are needed: the next load starts only after the show has ended, and
        // its delay counts from there.
        AdsAdvance(engine::AdSettings{}.showSeconds);
        AdsAdvance(engine::AdSettings{}.loadDelaySeconds);
    }
    static int Count(const testing_support::LogCapture& log, const std::string& text) {
        const auto lines = log.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::unique_ptr<engine::AdMediationPlugin> plugin;
};

TEST_F(HubAdsTest, TheHubSetsUpTheAdsShowsTheBannerAndTheFirstInterstitialOnce) {
    testing_support::LogCapture log;
    LoadMenu();
    // The first step completes the loads, to which the hub answers by asking for its banner and
    // interstitial; the second lets those requests take effect.
    AdsAdvance(engine::AdSettings{}.loadDelaySeconds);
    AdsAdvance(0.0);

    EXPECT_EQ(plugin->bannerZone(), "banner-whole-game");
    EXPECT_EQ(plugin->showingZone(), "enter-game");
    EXPECT_TRUE(log.Contains("OVMMEDIATIONCALLBACKS-->OnLoad BANNER")) << log.Text();
    EXPECT_TRUE(log.Contains("OVMMEDIATIONCALLBACKS-->OnLoad INTERSTITIAL"));
    EXPECT_TRUE(log.Contains("OVMMEDIATIONCALLBACKS-->enter-game OnShow Provider Sim Network Ad Type INTERSTITIAL"));
    // The cameras' lower edge rises by 150 of 960 units of height, which is 0.15625 of the screen.
    EXPECT_FLOAT_EQ(engine::Camera::main()->rect().y, 150.0f / 960.0f) << "the cameras make room for the banner";

    CloseAd();  // the interstitial loads again: no second "enter-game"
    EXPECT_EQ(Count(log, "enter-game OnShow"), 1);
}

TEST_F(HubAdsTest, TheScoreMenuInterstitialFollowsTheFirstFinishedRaceThenEverySecondOne) {
    testing_support::LogCapture log;
    LoadMenu();
    AdsAdvance(engine::AdSettings{}.loadDelaySeconds);
    // The opening interstitial has to be gone and the next one loaded, or the first race would
    // find no free ad to show.
    CloseAd();  // "enter-game"

    std::vector<int> shown;
    for (int race = 0; race < 3; ++race) {
        FinishRace();
        // The capture spans all races, so this is a running total: 1, 1, 2 means that the first
        // and third races showed an ad and the second did not.
        shown.push_back(Count(log, "score-menu OnShow Provider Sim Network Ad Type INTERSTITIAL"));
        CloseAd();
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 2})) << log.Text();
}

// The hub's callbacks on their own, over a platform object that notes the requests.
class RequestRecorder : public testing_support::FakeMediationObject {
public:
    std::vector<std::string> bannerZones;
    void ShowBannerWithZoneId(const std::string& zoneId) override { bannerZones.push_back(zoneId); }
};

class HubCallbackTest : public testing_support::ShippedDataFixture {
protected:
    void SetUp() override {
        ShippedDataFixture::SetUp();
        hub = Make("AppEventHandler")->AddComponent<AppEventHandler>();
        OrvaneMediation::sharedInstance = std::make_unique<OrvaneMediation>();
        auto platform = std::make_unique<RequestRecorder>();
        // The raw pointer is taken before ownership moves to the shared mediation object, and is
        // valid until TearDown resets that object.
        requests = platform.get();
        OrvaneMediation::sharedInstance->orvane = std::move(platform);
    }
    void TearDown() override {
        // This also destroys the recorder, so nothing may use requests afterwards.
        OrvaneMediation::sharedInstance.reset();
        ShippedDataFixture::TearDown();
    }

    AppEventHandler* hub = nullptr;
    RequestRecorder* requests = nullptr;
};

TEST_F(HubCallbackTest, EachCallbackLogsItsLineAndSetsOnlyItsFlags) {
    struct Case {
        const char* name;
        std::function<void(AppEventHandler&)> call;
        const char* line;
        // The flags expected after the call, in the order of the checks below. The last one is
        // different: it says whether the ready flag, set to true beforehand, survives.
        bool closed, showing, sound, rewarded, adReadyKept;
    };
    // Only OnShow clears the ready flag, for a banner as well as an interstitial, while the
    // showing and sound flags are set for the interstitial alone.
    const Case cases[] = {
        {"Click", [](AppEventHandler& h) { h.OnClick(AdTypes::BANNER, "Net", "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnClick Provider Net Ad Type BANNER", false, false, false, false, true},
        {"Close", [](AppEventHandler& h) { h.OnClose(AdTypes::INTERSTITIAL, "Net", "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnClose Provider Net Ad Type INTERSTITIAL", true, false, false, false, true},
        {"ShowInterstitial", [](AppEventHandler& h) { h.OnShow(AdTypes::INTERSTITIAL, "Net", "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnShow Provider Net Ad Type INTERSTITIAL", false, true, true, false, false},
        {"ShowBanner", [](AppEventHandler& h) { h.OnShow(AdTypes::BANNER, "Net", "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnShow Provider Net Ad Type BANNER", false, false, false, false, false},
        {"Reward", [](AppEventHandler& h) { h.OnReward(AdTypes::VIDEOREWARDED, "Net", "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnReward Provider Net Ad Type VIDEOREWARDED", false, false, false, true, true},
        {"Error", [](AppEventHandler& h) { h.OnError("no fill", AdTypes::VIDEOREWARDED, "z"); },
         "OVMMEDIATIONCALLBACKS-->z OnError no fillAd Type VIDEOREWARDED", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hub is shared by all cases, so every flag is reset. Four start false to reveal being
        // set, and the ready flag starts true to reveal being cleared.
        hub->closeOVMAd = hub->isShowingAd = hub->showOVMAdSound = hub->rewardedShow = false;
        hub->anuncio = true;
        testing_support::LogCapture log;
        c.call(*hub);

        // Comparing the whole list also fails when a callback logs a second line.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(hub->closeOVMAd, c.closed);
        EXPECT_EQ(hub->isShowingAd, c.showing);
        EXPECT_EQ(hub->showOVMAdSound, c.sound);
        EXPECT_EQ(hub->rewardedShow, c.rewarded);
        EXPECT_EQ(hub->anuncio, c.adReadyKept);
    }
}

TEST_F(HubCallbackTest, TheFirstBannerAndInterstitialLoadsAskForTheirAdOnceOtherLoadsOnlyLog) {
    // Six loads reach the same hub, two of each type, yet only one banner and one interstitial may
    // be requested. The rewarded video leads to no request.
    for (int i = 0; i < 2; ++i)
        for (AdTypes type : {AdTypes::BANNER, AdTypes::INTERSTITIAL, AdTypes::VIDEOREWARDED}) hub->OnMediationLoaded(type);

    EXPECT_EQ(requests->bannerZones, (std::vector<std::string>{"banner-whole-game"}));
    EXPECT_EQ(requests->interstitialZones, (std::vector<std::string>{"enter-game"}));
}

// ---- the hub's data ----

class HubDataTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The relative scene paths used below are resolved against this folder.
        engine::Resources::SetRoot(std::filesystem::path(BRACKENVOLT_TEST_DATA_DIR) / "data" / "hub");
    }
    void TearDown() override {
        engine::Resources::SetRoot({});
        WorldFixture::TearDown();
    }
};

TEST_F(HubDataTest, AnAppIdThatIsNotTwentyFourHexDigitsStopsTheSceneNamingTheField) {
    for (const char* scene : {"NoAppId", "ShortAppId", "NotHexAppId"}) {
        SCOPED_TRACE(scene);
        const std::string file = std::string("scenes/") + scene + ".json";
        // A new scratch scene for each file, so objects from a build that stopped halfway do not
        // reach the next case.
        engine::InertScene scratch(scene);
        try {
            engine::SceneLoader::BuildScene(scratch.scene(), file);
            // Records the failure without leaving the loop, so the remaining scenes are still
            // checked.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, file);
            EXPECT_EQ(e.field, "AppEventHandler.AppId");
            EXPECT_NE(std::string(e.what()).find("24 hexadecimal digits"), std::string::npos) << e.what();
        }
    }
    // The counterpart with a valid id shows that the others fail because of the field and not
    // because of the scene format or the folder.
    engine::InertScene good("GoodAppId");
    EXPECT_NO_THROW(engine::SceneLoader::BuildScene(good.scene(), "scenes/GoodAppId.json"));
}

}  // namespace
