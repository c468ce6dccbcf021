/*
 * Clicks the home panel's social buttons in a loaded menu scene and checks which address opens,
 * what is credited and when the thanks appear. Launch builds the services plug-in with a chosen
 * list of installed packages, loads the menu and sends opened addresses into `opened`. The tests
 * then call the click handlers directly and use Resume to play the player's return from the page.
 * Network state, preferences and the package event lie outside the fixture, so SetUp puts the
 * first two in a known state and TearDown undoes all three.
 */
#include "game/meta/SocialRewardController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Network.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Application;
using engine::Network;
using engine::NetworkReachability;
using engine::PlayerPrefs;

constexpr const char* kFacebookPage = "https://www.facebook.com/brackenvolt";
// The href part is kFacebookPage percent-encoded, %3A for a colon and %2F for a slash, so the two
// constants must change together.
constexpr const char* kFacebookAppLink = "fb://facewebmodal/f?href=https%3A%2F%2Fwww.facebook.com%2Fbrackenvolt";
constexpr const char* kTwitterPage = "https://twitter.com/brackenvolt";

// The home panel over preferences on a file and the services plug-in, a window up so pages
// reach the (recording) opener.
class SocialRewardControllerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        PlayerPrefs::Open(prefsFile_);
        // Online is the starting state of each test; a test about another state forces it again,
        // before or after Launch.
        Network::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // The plug-in goes first, while the preferences and the scene still exist.
        plugin_.reset();
        PlayerPrefs::AbandonForTests();
        GameSceneFixture::TearDown();
        Network::Detect();
        // The listener captures `this` and the event outlives the fixture, so it has to come off
        // here. checks_ is still 0 in a test that added no listener.
        Orvane::Bridge::OnPackageInstalled.Remove(checks_);
    }
    void Launch(std::vector<std::string> installed = {}) {
        engine::PluginOptions options;
        options.installedPackages = std::move(installed);
        // Resetting first destroys the old plug-in before the next is created; the assignment
        // alone would build the new one while the old was still alive.
        plugin_.reset();
        plugin_ = engine::ServicesPlugin::Create(options, dir_.path());
        // The plug-in must exist before the menu loads, because the package questions go out as
        // the menu starts and are answered in the frames stepped below.
        LoadMenu();
        Application::SetHasWindow(true);
        Application::SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
        StepFrames(3);  // the package answers
    }
    // As a process would start again: what was not flushed is gone.
    void Relaunch() {
        PlayerPrefs::AbandonForTests();
        PlayerPrefs::Open(prefsFile_);
        Launch();
    }
    static SocialRewardController& Social() {
        return *engine::GameObject::Find("GUI")->GetComponent<SocialRewardController>();
    }
    static engine::GameObject* Button(const std::string& name) { return GUIController::Instance()->GetSocialButtons().at(name); }
    static engine::GameObject* Particles() { return Social().rewardClaimedParticles; }
    static void Resume() {
        // The pause and the resume follow each other with no frame between, so whatever the return
        // triggers shows only after the next StepFrames.
        Application::NotifyPause(true);
        Application::NotifyPause(false);
    }
    void CountPackageChecks() {
        // Counts answers for any package and either result. It has to be added before Launch,
        // since the answers arrive inside Launch.
        checks_ = Orvane::Bridge::OnPackageInstalled.Add([this](const std::string&, bool) { ++packageChecks; });
    }

    testing_support::TempDir dir_;
    const std::filesystem::path prefsFile_ = dir_.path() / "prefs.sqlite";
    std::unique_ptr<engine::ServicesPlugin> plugin_;
    // Nothing clears this list, so a comparison covers every address opened since the test began,
    // in click order.
    std::vector<std::string> opened;
    int packageChecks = 0;
    engine::EventToken checks_ = 0;
};

TEST_F(SocialRewardControllerTest, UnclaimedButtonsShowTheRewardAndAskForTheirApps) {
    CountPackageChecks();
    Launch();
    for (const char* name : {"Facebook", "Twitter"}) {
        EXPECT_TRUE(Button(name)->activeSelf()) << name;
        EXPECT_EQ(GUIController::Instance()->GetSocialRewardLabels().at(name)->text(), "200") << name;
    }
    // The counter ignores the installed flag, so two means one answer for each unclaimed network,
    // even though no package is installed.
    EXPECT_EQ(packageChecks, 2);
    EXPECT_FALSE(Button("GooglePlus")->activeSelf());
}

TEST_F(SocialRewardControllerTest, BothClaimedHidesBothAndSendsNoPackageCheck) {
    // The claims are stored before Launch because the menu decides while loading which buttons to
    // show.
    GameData::SocialNetworkRewardClaimed("Facebook", true);
    GameData::SocialNetworkRewardClaimed("Twitter", true);
    PlayerPrefs::Save();
    CountPackageChecks();
    // Both apps are installed here, so the zero count below comes from the claims and not from
    // absent apps.
    Launch({"com.facebook.katana", "com.twitter.android"});
    EXPECT_FALSE(Button("Facebook")->activeSelf());
    EXPECT_FALSE(Button("Twitter")->activeSelf());
    EXPECT_EQ(packageChecks, 0);
}

TEST_F(SocialRewardControllerTest, TheAppLinkOnlyWhenItsAppIsInstalledAndTheDesktopRefusesIt) {
    // One app is present and the other is not, so the two clicks take different paths: Facebook's
    // goes to the app link, Twitter's to the web page.
    Launch({"com.facebook.katana", "com.example.other"});
    testing_support::LogCapture log;
    Social().OnClickFacebookButton();
    Social().OnClickTwitterButton();
    EXPECT_EQ(opened, (std::vector<std::string>{kTwitterPage})) << "the app link is no web address";
    EXPECT_TRUE(log.Contains(std::string("refused to open '") + kFacebookAppLink + "'")) << log.Text();
    // The claim depends on the click and the network, not on whether the address could be opened.
    EXPECT_TRUE(GameData::IsSocialNetworkRewardClaimed("Facebook"));
}

TEST_F(SocialRewardControllerTest, AnAnswerForAnotherOrAMissingAppChangesNothing) {
    Launch();
    // Each answer is right in one half only: another package that is installed, then the right
    // package that is not. A handler that looked at just one of the two values would switch to the
    // app link, and `opened` would stay empty.
    Orvane::Bridge::OnPackageInstalled.Raise("com.example.other", true);
    Orvane::Bridge::OnPackageInstalled.Raise("com.facebook.katana", false);
    Social().OnClickFacebookButton();
    EXPECT_EQ(opened, (std::vector<std::string>{kFacebookPage}));
}

TEST_F(SocialRewardControllerTest, OfflineTheClickOpensThePageAndClaimsNothing) {
    Launch();
    // Forced after Launch, so the buttons were set up online and only the click meets the missing
    // network.
    Network::Force(NetworkReachability::NotReachable);
    const int coins = GameData::LoadCoin();
    Social().OnClickFacebookButton();
    Resume();
    StepFrames(2);
    EXPECT_EQ(opened, (std::vector<std::string>{kFacebookPage}));
    EXPECT_FALSE(GameData::IsSocialNetworkRewardClaimed("Facebook"));
    EXPECT_EQ(GameData::LoadCoin(), coins);
    EXPECT_TRUE(Button("Facebook")->activeSelf());
    EXPECT_FALSE(GUIController::Instance()->IsPanelDialog());
}

TEST_F(SocialRewardControllerTest, OnlineTheClaimAndTheCoinsAreSavedOnceAtTheClick) {
    // Mobile data has to count as online just as the local network does.
    Network::Force(NetworkReachability::ReachableViaCarrierDataNetwork);
    Launch();
    const int coins = GameData::LoadCoin();
    Social().OnClickTwitterButton();
    // Without a guard on the claim this second call would credit 400 instead of 200.
    Social().OnClickTwitterButton();  // a second tap before the button is gone
    EXPECT_FALSE(Button("Twitter")->activeSelf());
    EXPECT_EQ(GameData::LoadCoin(), coins + 200);

    // Closed on the page: nothing unflushed, so the claim and the coins are both there.
    Relaunch();
    EXPECT_TRUE(GameData::IsSocialNetworkRewardClaimed("Twitter"));
    EXPECT_FALSE(GameData::IsSocialNetworkRewardClaimed("Facebook"));
    EXPECT_EQ(GameData::LoadCoin(), coins + 200);
    EXPECT_FALSE(Button("Twitter")->activeSelf());
    // Calling the handler directly gets past the hidden button, so the saved claim itself must
    // refuse the second reward.
    Social().OnClickTwitterButton();
    Resume();
    StepFrames(2);
    EXPECT_EQ(GameData::LoadCoin(), coins + 200);
    // The thanks belong to the run that made the claim; after a restart a return shows nothing.
    EXPECT_FALSE(GUIController::Instance()->IsPanelDialog());
}

TEST_F(SocialRewardControllerTest, TheReturnShowsOneThanksDialogThenTheCelebration) {
    Launch();
    const int coins = GameData::LoadCoin();
    Resume();  // no claim yet: nothing
    StepFrames(1);
    EXPECT_FALSE(GUIController::Instance()->IsPanelDialog());

    Social().OnClickFacebookButton();
    // Two claims before a single return: the coins add up to 200 + 200 = 400, but only one dialog
    // follows.
    Social().OnClickTwitterButton();
    EXPECT_FALSE(Particles()->activeSelf());
    Resume();
    StepFrames(1);
    ASSERT_TRUE(GUIController::Instance()->IsPanelDialog());
    EXPECT_EQ(GameData::LoadCoin(), coins + 400);
    // Ends the dialog as the player would. The particles wait for this, which is why they are
    // checked as off before the return.
    Dialog::OnDialogDone();
    StepFrames(1);
    EXPECT_FALSE(GUIController::Instance()->IsPanelDialog());
    EXPECT_TRUE(Particles()->activeSelf());
    // A burst of particles in front of the menu camera, over the social buttons (upper left).
    StepFrames(6);
    const auto* burst = Particles()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->particleCount(), 20);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Viewport coordinates run from 0 to 1 starting at the lower left, so x below 0.5 with y above
    // 0.6 is the upper left of the screen, and a positive z lies in front of the camera.
    const glm::vec3 seen = camera->WorldToViewportPoint(Particles()->transform()->position());
    EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
    EXPECT_GT(seen.x, 0.05f);
    EXPECT_LT(seen.x, 0.5f);
    EXPECT_GT(seen.y, 0.6f);
    EXPECT_LT(seen.y, 0.95f);

    Resume();  // the handler was removed with the first return
    StepFrames(1);
    EXPECT_FALSE(GUIController::Instance()->IsPanelDialog());
}

}  // namespace
