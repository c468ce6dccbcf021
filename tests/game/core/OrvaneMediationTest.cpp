/*
 * Drives the static ad client over its two back ends: on Android an ad plug-in whose clock the
 * tests move by hand, elsewhere an editor stub that answers on the next frame. Requests enter
 * through the client's static functions, and callbacks come out at a delegate that notes what it
 * heard, on which thread and with what banner size. The client instance and the banner size are
 * static, so the fixture resets them before a test starts. Show requests need an init first;
 * without one the client logs an error line and passes nothing on. The last test lets a second
 * thread move the plug-in's clock while the main thread runs frames.
 */
#include "game/core/services/OrvaneMediation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "game/core/services/OrvaneMediationDelegate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ThreadSafeRecorder.h"
#include "tests/support/WorldFixture.h"

using AdTypes = OrvaneMediation::AdTypes;

namespace {

constexpr const char* kAppId = "0123456789abcdef01234567";
// Both times are seconds on the plug-in's manual clock, so no test waits for them in real time.
constexpr double kLoadDelay = 2.0;
constexpr double kShowTime = 3.0;

// Notes every call as one line ("OnShow 3 Test Net save-me"), with the thread it came on
// and, at each show, the banner size the client had recorded by then.
class RecordingDelegate : public OrvaneMediationDelegate {
public:
    std::vector<std::string> Lines() const { return lines_.Entries(); }
    std::vector<std::thread::id> Threads() const { return lines_.Threads(); }
    std::vector<OrvaneMediation::BannerSize> SizesAtShow() const { return sizesAtShow_.Entries(); }

    void OnMediationLoaded(AdTypes adType) override { Note("OnMediationLoaded " + Name(adType)); }
    void OnError(const std::string& description, AdTypes type, const std::string& zoneId) override {
        Note("OnError " + description + " " + Name(type) + " " + zoneId);
    }
    void OnClick(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note("OnClick " + Ad(adType, provider, zoneId));
    }
    void OnClose(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note("OnClose " + Ad(adType, provider, zoneId));
    }
    void OnShow(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        // Read inside the callback itself, so a size stored only after the delegate was told would
        // show up here as the old value.
        sizesAtShow_.Record(OrvaneMediation::bannerSize.load());
        Note("OnShow " + Ad(adType, provider, zoneId));
    }
    void OnReward(AdTypes adType, const std::string& provider, const std::string& zoneId) override {
        Note("OnReward " + Ad(adType, provider, zoneId));
    }

private:
    static std::string Name(AdTypes type) { return std::to_string(static_cast<int>(type)); }
    static std::string Ad(AdTypes type, const std::string& provider, const std::string& zone) {
        return Name(type) + " " + provider + " " + zone;
    }
    void Note(std::string line) { lines_.Record(std::move(line)); }

    // Callbacks may come on the plug-in's thread while the test reads from its own, hence
    // recorders that lock and also keep the calling thread of each entry.
    testing_support::ThreadSafeRecorder<std::string> lines_;
    testing_support::ThreadSafeRecorder<OrvaneMediation::BannerSize> sizesAtShow_;
};

// A headless world (its frames drain the main-thread queue), the platform as the test
// sets it (Android by default) and the ad plug-in on manual time; the client starts
// uninitialised.
class OrvaneMediationTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::ResetForTests();
        // A static instance left by an earlier test would count as initialised and spoil the tests
        // of requests made before any init.
        OrvaneMediation::sharedInstance.reset();
        OrvaneMediation::bannerSize.store({});
        engine::AdSettings settings;
        settings.loadDelaySeconds = kLoadDelay;
        settings.showSeconds = kShowTime;
        settings.provider = "Test Net";
        plugin = std::make_unique<engine::AdMediationPlugin>(settings, engine::AdMediationPlugin::TimeSource::Manual);
    }
    void TearDown() override {
        plugin.reset();  // no callback after this
        OrvaneMediation::sharedInstance.reset();
        // Work still posted to the main thread runs here, with the plug-in and the client already
        // gone, instead of in the first frame of the next test. The delegate is still alive, as
        // fixture members are destroyed after TearDown.
        engine::MainThreadQueue::Main().Drain();
        engine::Application::ResetForTests();
        WorldFixture::TearDown();
    }

    // The tests read the recorded lines right after this call, so they rely on its callbacks
    // having been delivered when it returns. Zero seconds lets no time pass but still has the
    // plug-in take up requests already made.
    void Advance(double seconds) { plugin->AdvanceForTests(seconds); }
    // Initialised with the recording delegate, every format loaded.
    void InitLoaded() {
        OrvaneMediation::InitWithAppHash(kAppId, &delegate);
        Advance(kLoadDelay);
    }

    // The client is given a plain pointer to this, so it must outlive the plug-in that calls back;
    // TearDown drops the plug-in first.
    RecordingDelegate delegate;
    std::unique_ptr<engine::AdMediationPlugin> plugin;
};

// ---- before initialisation ----

struct Request {
    const char* name;
    std::function<bool()> call;  // what a query answers; show requests answer false
};

const std::vector<Request> kRequests = {
    {"ShowBanner", [] {
         OrvaneMediation::ShowBannerWithZone("banner-whole-game");
         return false;
     }},
    {"ShowInterstitial", [] {
         OrvaneMediation::ShowInterstitialWithZone("main-menu");
         return false;
     }},
    {"ShowVideo", [] {
         OrvaneMediation::ShowVideoRewardedWithZone("save-me");
         return false;
     }},
    {"InterstitialReady", [] { return OrvaneMediation::isInterstitialReady(); }},
    {"RewardedVideoReady", [] { return OrvaneMediation::isRewardedVideoReady(); }},
};

class OrvaneMediationBeforeInitTest : public OrvaneMediationTest, public ::testing::WithParamInterface<Request> {};

TEST_P(OrvaneMediationBeforeInitTest, IsRefusedWithTheErrorLineAndReachesNothing) {
    // Initialises the plug-in directly, past the client, and lets its ads load. The refusal
    // therefore comes from the client and not from a lack of ads, and both readiness queries must
    // answer false although the plug-in has finished loading.
    plugin->init(kAppId, nullptr, {"interstitial", "banner", "rewardedvideo"});
    Advance(kLoadDelay);
    testing_support::LogCapture log;
    EXPECT_FALSE(GetParam().call());
    Advance(kShowTime);

    EXPECT_EQ(log.Lines(), std::vector<std::string>{"You must call InitWithAppId first"});
    EXPECT_TRUE(plugin->bannerZone().empty());
    EXPECT_FALSE(plugin->isShowingAd());
    EXPECT_FALSE(OrvaneMediation::sharedInstance);
}

INSTANTIATE_TEST_SUITE_P(Requests, OrvaneMediationBeforeInitTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvaneMediationTest, AfterOnlyATestInitRequestsDoNothingUntilTheRealInit) {
    OrvaneMediation::InitTest(kAppId);
    // The instance exists but has no platform object behind it. That is enough to keep the error
    // line away, while shows end quietly and readiness queries answer false.
    ASSERT_TRUE(OrvaneMediation::sharedInstance);
    EXPECT_FALSE(OrvaneMediation::sharedInstance->orvane);
    testing_support::LogCapture log;
    for (const Request& request : kRequests) EXPECT_FALSE(request.call()) << request.name;
    EXPECT_TRUE(log.Lines().empty());

    InitLoaded();
    EXPECT_TRUE(OrvaneMediation::isInterstitialReady());
}

// ---- on Android: the plug-in ----

TEST_F(OrvaneMediationTest, ATestInitAfterTheRealInitReachesThePlugIn) {
    InitLoaded();
    testing_support::LogCapture log;
    OrvaneMediation::InitTest(kAppId);
    Advance(0.0);

    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string("ads: test initialisation for '") + kAppId + "'"});
}

TEST_F(OrvaneMediationTest, TwoInitsKeepOneInstanceAndANullDelegateKeepsTheFirst) {
    testing_support::LogCapture log;
    OrvaneMediation::InitWithAppHash(kAppId, &delegate);
    // Both pointers are taken after the first init and compared after the second, so replacing the
    // instance or its platform object would be noticed.
    const OrvaneMediation* instance = OrvaneMediation::sharedInstance.get();
    const OrvaneMediationObject* platform = instance->orvane.get();
    OrvaneMediation::InitWithAppHash(kAppId, nullptr);
    Advance(kLoadDelay);

    EXPECT_EQ(OrvaneMediation::sharedInstance.get(), instance);
    EXPECT_EQ(OrvaneMediation::sharedInstance->orvane.get(), platform);
    int inits = 0;
    for (const std::string& line : log.Lines()) inits += line == "ads: onInit(true)";
    EXPECT_EQ(inits, 2) << "each init turns the plug-in's logging on and initialises it";
    // Each format is reported once although init ran twice, and it reaches the first delegate
    // although the second init passed null. The numbers are ad types: 1 is the interstitial, 0 the
    // banner and 3 the rewarded video.
    EXPECT_EQ(delegate.Lines(), (std::vector<std::string>{"OnMediationLoaded 1", "OnMediationLoaded 0",
                                                          "OnMediationLoaded 3"}));
}

TEST_F(OrvaneMediationTest, ReadinessIsThePlugInsAnswerForInterstitialsAndVideos) {
    OrvaneMediation::InitWithAppHash(kAppId, &delegate);
    // Lets the plug-in take up the init without any load time passing, so the two false answers
    // mean "still loading" and not "init not handled yet".
    Advance(0.0);
    EXPECT_FALSE(OrvaneMediation::isInterstitialReady());
    EXPECT_FALSE(OrvaneMediation::isRewardedVideoReady());
    Advance(kLoadDelay);
    EXPECT_TRUE(OrvaneMediation::isInterstitialReady());
    EXPECT_TRUE(OrvaneMediation::isRewardedVideoReady());

    OrvaneMediation::ShowVideoRewardedWithZone("free-box");
    // Showing the video uses up the loaded one. The interstitial still counts as ready with the
    // video on screen, so readiness is no promise that a show will be accepted at that moment.
    Advance(0.0);
    EXPECT_TRUE(OrvaneMediation::isInterstitialReady());
    EXPECT_FALSE(OrvaneMediation::isRewardedVideoReady());
}

TEST_F(OrvaneMediationTest, EveryCallbackReachesTheDelegateOnThePlugInsThread) {
    InitLoaded();
    OrvaneMediation::ShowBannerWithZone("banner-whole-game");
    OrvaneMediation::ShowVideoRewardedWithZone("save-me");
    // The click below needs an ad on screen, so the shows must take effect first.
    Advance(0.0);
    plugin->ClickShowingAd();
    OrvaneMediation::ShowInterstitialWithZone("enter-game");  // while the video is up
    // Runs the video to its end, which brings the reward and then the close.
    Advance(kShowTime);

    // A banner does not stand in the way of the video, but the running video makes the
    // interstitial fail with an error. That error falls between the click and the reward because
    // the request was made before the show time ran out.
    EXPECT_EQ(delegate.Lines(),
              (std::vector<std::string>{"OnMediationLoaded 1", "OnMediationLoaded 0", "OnMediationLoaded 3",
                                        "OnShow 0 Test Net banner-whole-game", "OnShow 3 Test Net save-me",
                                        "OnClick 3 Test Net save-me", "OnError another ad is showing 1 enter-game",
                                        "OnReward 3 Test Net save-me", "OnClose 3 Test Net save-me"}));
    for (std::thread::id id : delegate.Threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(OrvaneMediationTest, AShowsSizeIsRecordedBeforeTheDelegateHearsOfIt) {
    // Must be set before the shows: the interstitial is expected to report the whole screen, 720
    // by 1280, while the banner keeps its own 320 by 50.
    engine::Application::SetScreenSize(720, 1280);
    InitLoaded();
    OrvaneMediation::ShowBannerWithZone("banner-whole-game");
    Advance(0.0);
    OrvaneMediation::ShowInterstitialWithZone("score-menu");
    Advance(0.0);

    const std::vector<OrvaneMediation::BannerSize> sizes = delegate.SizesAtShow();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].width, 320.0f);
    EXPECT_EQ(sizes[0].height, 50.0f);
    EXPECT_EQ(sizes[1].width, 720.0f);
    EXPECT_EQ(sizes[1].height, 1280.0f);
}

TEST_F(OrvaneMediationTest, WithoutAPlugInRequestsAreDroppedAndNothingIsReady) {
    // The platform is still Android, so the client does not fall back on the stub, which would
    // have answered that a video is ready. Advance goes through this pointer and must not be
    // called from here on; the test steps frames instead.
    plugin.reset();
    OrvaneMediation::InitWithAppHash(kAppId, &delegate);
    OrvaneMediation::ShowVideoRewardedWithZone("save-me");
    StepFrames(1);

    EXPECT_FALSE(OrvaneMediation::isRewardedVideoReady());
    EXPECT_TRUE(delegate.Lines().empty());
}

// ---- elsewhere: the editor stub ----

struct StubCase {
    const char* name;
    std::function<void()> show;
    // The lines the delegate must have heard after one frame, in this order and with nothing else
    // between them.
    std::vector<std::string> answers;
};

class OrvaneMediationStubTest : public OrvaneMediationTest, public ::testing::WithParamInterface<StubCase> {};

TEST_P(OrvaneMediationStubTest, AnswersEveryShowOnTheNextFrameWithoutThePlugIn) {
    // Set ahead of the init, so that the client takes the stub and not the plug-in.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    testing_support::LogCapture log;
    OrvaneMediation::InitWithAppHash(kAppId, &delegate);
    // The stub is ready at once, with no load time passed.
    EXPECT_TRUE(OrvaneMediation::isInterstitialReady());
    EXPECT_TRUE(OrvaneMediation::isRewardedVideoReady());
    GetParam().show();
    EXPECT_TRUE(delegate.Lines().empty()) << "nothing inside the call";
    StepFrames(1);
    // Had the init or the show reached the plug-in as well, these 5 seconds (2 to load, 3 to show)
    // would let its own callbacks add lines to the delegate.
    Advance(kLoadDelay + kShowTime);

    EXPECT_EQ(delegate.Lines(), GetParam().answers);
    // The opposite of the plug-in: the stub answers from the frame, on the main thread.
    for (std::thread::id id : delegate.Threads()) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("InitOrvaneWithAppId"));
    EXPECT_TRUE(plugin->bannerZone().empty()) << "the plug-in is not used";
}

// A banner is shown and gets no close; the two full-screen formats close in the same frame, and
// the video gives its reward before it closes.
INSTANTIATE_TEST_SUITE_P(
    Shows, OrvaneMediationStubTest,
    ::testing::Values(
        StubCase{"Banner", [] { OrvaneMediation::ShowBannerWithZone("banner-whole-game"); },
                 {"OnShow 0 MediationEditorStub banner-whole-game"}},
        StubCase{"Interstitial", [] { OrvaneMediation::ShowInterstitialWithZone("score-menu"); },
                 {"OnShow 1 MediationEditorStub score-menu", "OnClose 1 MediationEditorStub score-menu"}},
        StubCase{"RewardedVideo", [] { OrvaneMediation::ShowVideoRewardedWithZone("save-me"); },
                 {"OnShow 3 MediationEditorStub save-me", "OnReward 3 MediationEditorStub save-me",
                  "OnClose 3 MediationEditorStub save-me"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvaneMediationTest, TheStubsPendingAnswersGoWithIt) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    OrvaneMediation::InitWithAppHash(kAppId, &delegate);
    OrvaneMediation::ShowVideoRewardedWithZone("save-me");
    // Drops the client before the frame in which the stub would have answered, so an answer that
    // outlived it would reach the delegate in the step below.
    OrvaneMediation::sharedInstance.reset();
    StepFrames(1);

    EXPECT_TRUE(delegate.Lines().empty());
}

// ---- threads ----

// Keeps to the rule of the delegate: flags set on the plug-in's thread are atomics, and
// what touches game state (the banner request and the camera mark) is posted to the main
// thread; requests of the client may also come straight from the plug-in's thread.
class HubLikeDelegate : public OrvaneMediationDelegate {
public:
    std::atomic<bool> firstBannerLoaded{false};
    std::atomic<bool> firstAdLoaded{false};
    std::atomic<bool> rewardedShow{false};
    // Counts interstitials and videos alike; the test waits for one of each.
    std::atomic<int> closed{0};
    std::atomic<bool> calledOnMainThread{false};
    // Main thread only.
    bool camerasMarked = false;

    explicit HubLikeDelegate(std::thread::id mainThread) : mainThread_(mainThread) {}

    void OnMediationLoaded(AdTypes adType) override {
        Check();
        // exchange returns the old value, so the first banner load posts the request and later
        // loads find the flag already set.
        if (adType == AdTypes::BANNER && !firstBannerLoaded.exchange(true)) {
            engine::MainThreadQueue::Main().Post([this] {
                OrvaneMediation::ShowBannerWithZone("banner-whole-game");
                camerasMarked = true;
            });
        }
        // This request is made from within a callback, so the client has to accept it on the
        // plug-in's thread while it is still delivering the load.
        if (adType == AdTypes::INTERSTITIAL && !firstAdLoaded.exchange(true))
            OrvaneMediation::ShowInterstitialWithZone("enter-game");
    }
    void OnError(const std::string&, AdTypes, const std::string&) override { Check(); }
    void OnClick(AdTypes, const std::string&, const std::string&) override { Check(); }
    void OnClose(AdTypes, const std::string&, const std::string&) override {
        Check();
        ++closed;
    }
    void OnShow(AdTypes, const std::string&, const std::string&) override { Check(); }
    void OnReward(AdTypes, const std::string&, const std::string&) override {
        Check();
        rewardedShow = true;
    }

private:
    // Notes a wrong thread in a flag and leaves the judgement to the test, which reads it after
    // the driver thread has ended.
    void Check() {
        if (std::this_thread::get_id() == mainThread_) calledOnMainThread = true;
    }
    const std::thread::id mainThread_;
};

// Under the thread sanitizer this pins that the client, its listener and the shared
// banner size are safe while the plug-in calls back and the main thread runs its frames
// and asks the client at the same time.
TEST_F(OrvaneMediationTest, CallbacksFromThePlugInsThreadAreActedOnInTheNextMainThreadFrame) {
    HubLikeDelegate hub(std::this_thread::get_id());
    OrvaneMediation::InitWithAppHash(kAppId, &hub);
    std::atomic<bool> stop{false};
    std::thread driver([&] {
        // In steps of 0.05 s a load of 2 s takes 40 steps and a show of 3 s takes 60. The bound on
        // i ends the thread even if stop is never set.
        for (int i = 0; i < 1'000'000 && !stop; ++i) plugin->AdvanceForTests(0.05);
    });

    bool videoRequested = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // a hang guard only
    // Waits for the whole chain: the banner request run by a main-thread frame, the video's
    // reward, and two closings, the interstitial's and then the video's.
    while (!(hub.camerasMarked && hub.rewardedShow && hub.closed >= 2) && std::chrono::steady_clock::now() < giveUp) {
        // The frame drains the main-thread queue, which is where the posted banner request runs
        // and camerasMarked is set.
        StepFrames(1);
        // Once the enter-game interstitial has gone, so the video is not refused for it.
        if (!videoRequested && hub.closed >= 1 && OrvaneMediation::isRewardedVideoReady()) {
            OrvaneMediation::ShowVideoRewardedWithZone("save-me");
            videoRequested = true;
        }
        (void)OrvaneMediation::bannerSize.load();
    }
    stop = true;
    // The driver uses the plug-in, so it must have ended before TearDown destroys it; the checks
    // below then read results that no further clock step can change.
    driver.join();

    EXPECT_TRUE(hub.camerasMarked);
    EXPECT_EQ(plugin->bannerZone(), "banner-whole-game");
    EXPECT_TRUE(hub.rewardedShow);
    EXPECT_GE(hub.closed, 2);
    EXPECT_FALSE(hub.calledOnMainThread);
}

}  // namespace
