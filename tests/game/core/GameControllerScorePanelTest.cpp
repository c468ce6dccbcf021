/*
 * Plays whole races and checks whether the score panel shows an interstitial, using a fake ad
 * platform that records the zones it is asked for. SetUp places the fake inside the shared
 * mediation object; each test then loads the menu and calls FinishRace, which runs a race, kills
 * the player, resets the game and waits on the score panel. The checks read the recorded zones
 * together with the race counter, which is back at 0 once an interstitial was due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/meta/AppEventHandler.h"
#include "game/ui/GUIController.h"
#include "tests/support/FakeMediationObject.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class ScorePanelInterstitialTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        OrvaneMediation::sharedInstance = std::make_unique<OrvaneMediation>();
        auto platform = std::make_unique<testing_support::FakeMediationObject>();
        mediation = platform.get();
        // The move leaves `platform` null, so the raw pointer is taken from it first. From here
        // the mediation object owns the fake and `mediation` only observes it.
        OrvaneMediation::sharedInstance->orvane = std::move(platform);
    }

    // Plays a race to its end and lets the score panel's wait pass.
    void FinishRace() {
        ASSERT_TRUE(PlayRace());
        KillPlayer();
        Run().ResetGame();
        TapThroughNewRecord();
        ASSERT_TRUE(GUIController::Instance()->IsPanelScore());
        StepSeconds(1.0);
    }

    testing_support::FakeMediationObject* mediation = nullptr;
};

TEST_F(ScorePanelInterstitialTest, OnAPhoneTheFirstFinishedRaceAndThenEverySecondOneShowIt) {
    LoadMenu();
    FinishRace();
    EXPECT_EQ(mediation->interstitialZones, (std::vector<std::string>{"score-menu"}));
    EXPECT_EQ(AppEventHandler::GetAddRaces(), 0);

    FinishRace();
    EXPECT_EQ(mediation->interstitialZones.size(), 1u);

    FinishRace();
    EXPECT_EQ(mediation->interstitialZones, (std::vector<std::string>{"score-menu", "score-menu"}));
}

TEST_F(ScorePanelInterstitialTest, AnInterstitialThatIsNotReadyStillRestartsTheCount) {
    mediation->interstitialReady = false;
    LoadMenu();
    FinishRace();

    EXPECT_TRUE(mediation->interstitialZones.empty());
    EXPECT_EQ(AppEventHandler::GetAddRaces(), 0);
}

struct NoInterstitialCase {
    const char* name;
    engine::RuntimePlatform platform;
    bool noAds;
};

class ScorePanelWithoutInterstitialTest : public ScorePanelInterstitialTest,
                                          public ::testing::WithParamInterface<NoInterstitialCase> {};

TEST_P(ScorePanelWithoutInterstitialTest, ShowsNothingAndKeepsCounting) {
    // Both settings are made before LoadMenu, so the scene already starts under them.
    engine::Application::SetPlatform(GetParam().platform);
    GameData::SaveNoAds(GetParam().noAds);
    LoadMenu();
    FinishRace();

    EXPECT_TRUE(mediation->interstitialZones.empty());
    // One finished race leaves the counter at 2 here, while the phone test reads 0 after the same
    // single race because its interstitial restarted the count.
    EXPECT_EQ(AppEventHandler::GetAddRaces(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScorePanelWithoutInterstitialTest,
                         ::testing::Values(NoInterstitialCase{"Desktop", engine::RuntimePlatform::LinuxPlayer, false},
                                           NoInterstitialCase{"Editor", engine::RuntimePlatform::LinuxEditor, false},
                                           NoInterstitialCase{"NoAdsOwned", engine::RuntimePlatform::Android, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
