/*
 * Checks the simulated ad plug-in from initialisation and loading through showing, clicking and
 * closing to shutdown. Calls hand work to the plug-in's own thread, which answers through a
 * listener; the tests compare those answers as lines of text. Most tests drive time by hand, so a
 * request is answered when time is advanced, even by zero. Focus changes take a second step: they
 * wait in the main thread's queue until it is drained.
 */
#include "engine/platform/ads/AdMediationPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/data/Resources.h"
#include "engine/platform/ApplicationListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/ads/AdType.h"
#include "tests/support/ThreadSafeRecorder.h"

using engine::AdMediationPlugin;
using engine::AdSettings;
using engine::AdType;

namespace {

// Loads are reported in this order, so the expected lines name types 1, 0 and 3.
const std::vector<std::string> kAllFormats = {"interstitial", "banner", "rewardedvideo"};

// Notes every callback as one line ("onShow 1 Test Net enter-game 540x960") with the
// thread it came on.
class RecordingListener : public engine::AdMediationListener {
public:
    // Called on the plug-in's thread at each load, after it was noted.
    std::function<void(int type)> afterLoad;

    std::vector<std::string> Lines() const { return lines_.Entries(); }
    std::vector<std::thread::id> Threads() const { return lines_.Threads(); }
    void Clear() { lines_.Clear(); }
    // For real time only: true once a line starting with `prefix` came.
    bool WaitFor(const std::string& prefix) {
        // rfind() with position 0 can match at the start only, which makes it a prefix test.
        return lines_.WaitFor([&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    void onInit(bool state) override { Note(std::string("onInit ") + (state ? "true" : "false")); }
    void onMediationTypeLoad(int type) override {
        // Noted before the hook runs, so a show started by the hook is recorded after its load.
        Note("onMediationTypeLoad " + std::to_string(type));
        if (afterLoad) afterLoad(type);
    }
    void onError(const std::string& description, int type, const std::string& zone) override {
        // An error without a zone, such as a failed load, ends in a space; the expected lines
        // contain it.
        Note("onError " + description + " " + std::to_string(type) + " " + zone);
    }
    void onClick(int type, const std::string& provider, const std::string& zone) override {
        Note("onClick " + Ad(type, provider, zone));
    }
    void onClose(int type, const std::string& provider, const std::string& zone) override {
        Note("onClose " + Ad(type, provider, zone));
    }
    void onShow(int type, const std::string& provider, const std::string& zone, int width, int height) override {
        Note("onShow " + Ad(type, provider, zone) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onReward(int type, const std::string& provider, const std::string& zone) override {
        Note("onReward " + Ad(type, provider, zone));
    }

private:
    static std::string Ad(int type, const std::string& provider, const std::string& zone) {
        return std::to_string(type) + " " + provider + " " + zone;
    }
    void Note(std::string line) { lines_.Record(std::move(line)); }

    // Written on the plug-in's thread and read on the test's. It keeps the thread of each line as
    // well.
    testing_support::ThreadSafeRecorder<std::string> lines_;
};

AdSettings TestSettings() {
    // The times in the tests follow from these: loaded at 2, and a full-screen ad shown at 2
    // closes at 5 and is loaded again at 7.
    AdSettings settings;
    settings.loadDelaySeconds = 2.0;
    settings.showSeconds = 3.0;
    settings.provider = "Test Net";
    return settings;
}

// A plug-in on manual time; Ready() has every format loaded.
class AdMediationPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        Make(TestSettings());
    }
    void TearDown() override {
        // The plug-in goes first, so its thread can queue nothing more; the drain then empties the
        // queue before the application is reset.
        plugin.reset();
        engine::MainThreadQueue::Main().Drain();
        engine::Application::ResetForTests();
    }

    void Make(const AdSettings& settings) {
        // Destroys the old plug-in before the new one is built. The assignment alone would do it
        // the other way round and have two alive for a moment.
        plugin.reset();
        plugin = std::make_unique<AdMediationPlugin>(settings, AdMediationPlugin::TimeSource::Manual);
    }
    void Init(const std::vector<std::string>& formats = kAllFormats) {
        plugin->init("0123456789abcdef01234567", listener, formats);
    }
    // Clearing the listener leaves each test with just the lines it caused itself. The delay is
    // that of TestSettings(), so a plug-in with a longer one would not be loaded afterwards.
    void Ready() {
        Init();
        plugin->AdvanceForTests(TestSettings().loadDelaySeconds);
        listener->Clear();
    }
    void Advance(double seconds) { plugin->AdvanceForTests(seconds); }
    std::vector<std::string> Lines() const { return listener->Lines(); }

    // Shared with the plug-in, which is handed this pointer by init().
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::unique_ptr<AdMediationPlugin> plugin;
};

TEST_F(AdMediationPluginTest, EachFormatLoadsAfterTheDelay) {
    Init();
    EXPECT_TRUE(Lines().empty()) << "nothing happens inside the call";
    // Advancing by zero runs what is due now, here the answer to init() but none of the loads.
    Advance(0.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onInit true"});
    Advance(1.9);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Interstitial));
    Advance(0.1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"onInit true", "onMediationTypeLoad 1", "onMediationTypeLoad 0",
                                                 "onMediationTypeLoad 3"}));
    for (int type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo})
        EXPECT_TRUE(plugin->isAdTypeLoaded(type)) << type;
    // No format has type 2; asking for an unknown type gives false rather than an error.
    EXPECT_FALSE(plugin->isAdTypeLoaded(2));
}

TEST_F(AdMediationPluginTest, EveryCallbackComesOnThePluginsThreadNotTheMainThread) {
    Ready();
    plugin->showInterstitial("enter-game");
    plugin->showBanner("banner-whole-game");
    Advance(3.0);
    const std::vector<std::thread::id> threads = listener->Threads();
    // Two shows and the interstitial's close at 3.0. The next load is not due before 5.0, and the
    // banner does not close.
    ASSERT_EQ(threads.size(), 3u);
    for (std::thread::id id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, threads[0]) << "one thread of the plug-in";
    }
}

TEST_F(AdMediationPluginTest, AnInterstitialShowsForTheShowTimeThenClosesAndLoadsAgain) {
    Ready();
    plugin->showInterstitial("enter-game");
    Advance(0.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onShow 1 Test Net enter-game 540x960"});
    EXPECT_TRUE(plugin->isShowingAd());
    EXPECT_EQ(plugin->showingZone(), "enter-game");
    // Used up when it is shown, not when it closes; the next one starts loading after the close.
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Interstitial)) << "a shown ad is used up";
    Advance(2.9);
    EXPECT_EQ(Lines().size(), 1u);
    Advance(0.1);
    EXPECT_EQ(Lines().back(), "onClose 1 Test Net enter-game");
    EXPECT_FALSE(plugin->isShowingAd());
    EXPECT_EQ(plugin->showingZone(), "");
    Advance(2.0);
    EXPECT_EQ(Lines().back(), "onMediationTypeLoad 1");
    EXPECT_TRUE(plugin->isAdTypeLoaded(AdType::Interstitial));
}

// Focus changes as the main thread hears them, one letter each: "-" lost, "+" gained.
class FocusRecorder : public engine::ApplicationListener {
public:
    FocusRecorder() { engine::Application::AddListener(this); }
    ~FocusRecorder() override { engine::Application::RemoveListener(this); }
    void OnApplicationFocus(bool hasFocus) override { heard += hasFocus ? '+' : '-'; }
    std::string heard;
};

TEST_F(AdMediationPluginTest, AFullScreenAdHoldsTheFocusWhileItShowsAndTheMainThreadHearsItOnTheNextDrain) {
    struct Row {
        const char* what;
        std::function<void(AdMediationPlugin&)> show;
        std::string whileShown;
        std::string afterClose;
    };
    const Row rows[] = {
        {"interstitial", [](AdMediationPlugin& p) { p.showInterstitial("enter-game"); }, "-", "-+"},
        {"video", [](AdMediationPlugin& p) { p.showRewardedVideo("save-me"); }, "-", "-+"},
        {"banner", [](AdMediationPlugin& p) { p.showBanner("banner-whole-game"); }, "", ""},
        {"refused show", [](AdMediationPlugin& p) { p.showInterstitial("no-such"); p.showInterstitial("x"); }, "-", "-+"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Make(TestSettings());
        Ready();
        // Empties the queue before the recorder exists, so that it hears nothing from setting up
        // this row.
        engine::MainThreadQueue::Main().Drain();
        FocusRecorder focus;
        row.show(*plugin);
        Advance(0.0);
        EXPECT_EQ(focus.heard, "") << "from the plug-in's thread nothing reaches the game directly";
        engine::MainThreadQueue::Main().Drain();
        EXPECT_EQ(focus.heard, row.whileShown);
        // The application's own flag must agree with what the listeners heard; a banner leaves it
        // true.
        EXPECT_EQ(engine::Application::isFocused(), row.whileShown.empty());
        Advance(TestSettings().showSeconds);
        engine::MainThreadQueue::Main().Drain();
        EXPECT_EQ(focus.heard, row.afterClose);
        EXPECT_TRUE(engine::Application::isFocused());
    }
}

TEST_F(AdMediationPluginTest, AFocusChangeStillQueuedWhenThePluginGoesIsDropped) {
    Ready();
    FocusRecorder focus;
    plugin->showInterstitial("enter-game");
    Advance(0.0);
    // The loss is queued but not delivered yet. Delivered now, it would leave the game without
    // focus for good, as no ad is left to give it back.
    plugin.reset();
    engine::MainThreadQueue::Main().Drain();
    EXPECT_EQ(focus.heard, "");
    EXPECT_TRUE(engine::Application::isFocused());
}

TEST_F(AdMediationPluginTest, FollowingGameTimeRunsWhatFellDueByThatTimeOnly) {
    Init();
    plugin->FollowGameTime(1.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onInit true"});
    // A step back must change nothing. If it moved the plug-in's clock, going to 1.0 again would
    // add another half second, and the banner would already be loaded at 1.99.
    plugin->FollowGameTime(0.5);  // time never goes back
    plugin->FollowGameTime(1.0);
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Banner));
    plugin->FollowGameTime(1.99);
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Banner));
    plugin->FollowGameTime(2.0);
    EXPECT_TRUE(plugin->isAdTypeLoaded(AdType::Banner)) << "loaded at game time 2, the load delay";
    plugin->showInterstitial("enter-game");
    plugin->FollowGameTime(4.99);
    EXPECT_TRUE(plugin->isShowingAd());
    plugin->FollowGameTime(5.0);
    EXPECT_FALSE(plugin->isShowingAd()) << "shown at 2, closed three seconds later";
    engine::MainThreadQueue::Main().Drain();
}

TEST_F(AdMediationPluginTest, ARewardedVideoRewardsBeforeItCloses) {
    Ready();
    plugin->showRewardedVideo("save-me");
    // Both the reward and the close fall due at three seconds, so their order has to be fixed by
    // the plug-in.
    Advance(3.0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"onShow 3 Test Net save-me 540x960", "onReward 3 Test Net save-me",
                                                 "onClose 3 Test Net save-me"}));
}

TEST_F(AdMediationPluginTest, ABannerStaysUpAndTapsOnAdsReachTheListener) {
    Ready();
    // Nothing is up yet, so this tap must leave no line.
    plugin->ClickShowingAd();
    plugin->showBanner("banner-whole-game");
    Advance(10.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onShow 0 Test Net banner-whole-game 320x50"});
    EXPECT_EQ(plugin->bannerZone(), "banner-whole-game");
    // Means a full-screen ad; a banner does not count and has its own zone. Unlike an
    // interstitial, it also stays loaded while it is shown.
    EXPECT_FALSE(plugin->isShowingAd());
    EXPECT_TRUE(plugin->isAdTypeLoaded(AdType::Banner));

    // The tap goes to the banner here and to the interstitial after the next show, which covers
    // it. The three requests wait together and are handled in the order of the calls.
    plugin->ClickShowingAd();
    plugin->showInterstitial("main-menu");
    plugin->ClickShowingAd();
    Advance(0.0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "onShow 0 Test Net banner-whole-game 320x50", "onClick 0 Test Net banner-whole-game",
                           "onShow 1 Test Net main-menu 540x960", "onClick 1 Test Net main-menu"}));
}

TEST_F(AdMediationPluginTest, AShowThatCannotBeServedAnswersWithAnError) {
    struct Case {
        const char* what;
        bool failShow;
        std::function<void()> script;
        std::string lastLine;
    };
    const Case cases[] = {
        {"before the load delay", false,
         [this] {
             Init();
             Advance(1.0);
             plugin->showInterstitial("score-menu");
         },
         "onError no ad loaded 1 score-menu"},
        {"a format init did not list", false,
         [this] {
             Init({"banner"});
             Advance(2.0);
             plugin->showRewardedVideo("free-box");
         },
         "onError no ad loaded 3 free-box"},
        {"while another ad is up", false,
         [this] {
             Ready();
             plugin->showInterstitial("enter-game");
             plugin->showRewardedVideo("free-box");
         },
         "onError another ad is showing 3 free-box"},
        {"under failShow (--ads-fail)", true,
         [this] {
             Ready();
             plugin->showRewardedVideo("save-me");
         },
         "onError simulated show failure 3 save-me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdSettings settings = TestSettings();
        settings.failShow = c.failShow;
        Make(settings);
        listener->Clear();
        c.script();
        Advance(0.0);
        // Calling back() on an empty list would be undefined, so this stops the test first.
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(Lines().back(), c.lastLine);
    }
}

TEST_F(AdMediationPluginTest, AdsFailMakesEveryShowFail) {
    engine::PluginOptions options;
    options.adsFail = true;
    const std::filesystem::path previous = engine::Resources::root();
    // The game's own data is the root just while Create() runs; the earlier root is back before
    // anything can fail.
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    plugin = AdMediationPlugin::Create(options);
    engine::Resources::SetRoot(previous);
    Init({"interstitial"});
    // Real time: the show is asked for at once and answered whenever the thread gets to it.
    plugin->showInterstitial("enter-game");
    ASSERT_TRUE(listener->WaitFor("onError"));
    EXPECT_EQ(listener->Lines().back(), "onError simulated show failure 1 enter-game");
}

TEST_F(AdMediationPluginTest, FailedLoadsReportErrorsAndLeaveNothingReady) {
    AdSettings settings = TestSettings();
    settings.failLoad = true;
    Make(settings);
    Init({"interstitial", "rewardedvideo"});
    Advance(2.0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"onInit true", "onError simulated load failure 1 ",
                                                 "onError simulated load failure 3 "}));
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Interstitial));
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::RewardedVideo));
}

TEST_F(AdMediationPluginTest, NothingHappensBeforeInitAndAnEmptyAppKeyFails) {
    // Without an accepted init a show is dropped silently, with no error line. After the empty key
    // the same holds for loads, although five seconds pass.
    plugin->showInterstitial("enter-game");
    Advance(5.0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(plugin->isAdTypeLoaded(AdType::Interstitial));

    plugin->init("", listener, kAllFormats);
    Advance(5.0);
    plugin->showBanner("banner-whole-game");
    Advance(0.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onInit false"});
}

TEST_F(AdMediationPluginTest, ARepeatedInitLoadsEachFormatOnceAndTheNewListenerHearsIt) {
    Init();
    auto second = std::make_shared<RecordingListener>();
    // Comes before any time has passed, so both calls are handled in the same advance. The first
    // listener still gets its own answer, but the loads are not doubled and go to the second.
    plugin->init("0123456789abcdef01234567", second, kAllFormats);
    Advance(2.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onInit true"});
    EXPECT_EQ(second->Lines(), (std::vector<std::string>{"onInit true", "onMediationTypeLoad 1",
                                                         "onMediationTypeLoad 0", "onMediationTypeLoad 3"}));
}

TEST_F(AdMediationPluginTest, AListenerMayCallThePluginFromItsCallback) {
    listener->afterLoad = [this](int type) {
        // Runs on the plug-in's thread, in the middle of its callback, so the plug-in must not
        // hold a lock that these calls need. The ad already counts as loaded, and the show is
        // served within the same advance.
        if (type == AdType::Banner && plugin->isAdTypeLoaded(AdType::Banner)) plugin->showBanner("banner-whole-game");
    };
    Init({"banner"});
    Advance(2.0);
    EXPECT_EQ(Lines().back(), "onShow 0 Test Net banner-whole-game 320x50");
}

TEST_F(AdMediationPluginTest, ShutdownDuringAShowJoinsAndCallsNothingMore) {
    Ready();
    plugin->showRewardedVideo("save-me");
    Advance(1.0);
    // One second into a show of three. Neither reward nor close may follow, and later calls must
    // return without effect.
    plugin->Shutdown();
    plugin->showInterstitial("enter-game");
    Advance(10.0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"onShow 3 Test Net save-me 540x960"});
}

TEST_F(AdMediationPluginTest, OnRealTimeDestroyingThePluginDuringALongShowDoesNotWaitForIt) {
    AdSettings settings = TestSettings();
    settings.loadDelaySeconds = 0.0;
    settings.showSeconds = 3600.0;
    // The new plug-in is built while the one from SetUp() still exists, so the next check also
    // shows that the end of the older one leaves Current() alone.
    plugin = std::make_unique<AdMediationPlugin>(settings);
    EXPECT_EQ(AdMediationPlugin::Current(), plugin.get());
    Init({"interstitial"});
    ASSERT_TRUE(listener->WaitFor("onMediationTypeLoad 1"));
    plugin->showInterstitial("enter-game");
    ASSERT_TRUE(listener->WaitFor("onShow"));
    // Time can be pushed by hand only on a plug-in made for manual time.
    EXPECT_THROW(plugin->AdvanceForTests(1.0), std::logic_error);
    // If this waited for the show to end, the test would hang for an hour. The last line stays the
    // show, so no close is reported either.
    plugin.reset();
    EXPECT_EQ(AdMediationPlugin::Current(), nullptr);
    EXPECT_EQ(listener->Lines().back(), "onShow 1 Test Net enter-game 540x960");
}

}  // namespace
