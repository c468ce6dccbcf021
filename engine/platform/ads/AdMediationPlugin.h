#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/PluginOptions.h"
#include "engine/platform/ads/AdMediationListener.h"
#include "engine/platform/ads/AdSettings.h"
#include "engine/platform/ads/CallbackThread.h"

namespace engine {

// The in-process stand-in of the native ad-mediation plug-in, with the plug-in's own call
// names. After init each listed format becomes ready ("loads") after the load delay. A
// shown interstitial or rewarded video stays up for the show time, then calls back
// onReward (videos) and onClose and loads again; a banner stays up. A show of an ad that
// is not ready, while another is up, or under failShow answers onError instead.
//
// Every call may come from any thread and returns at once; its effect runs later on the
// plug-in's own thread, in call order, and every listener callback comes from that
// thread, as a real plug-in's would. The queries answer at once.
//
// As on a phone, an interstitial or video takes the application's focus while it shows:
// its show posts Application::NotifyFocus(false) to the main-thread queue, its close
// NotifyFocus(true), so the game hears both on the frame after, like any focus change.
class AdMediationPlugin {
public:
    using TimeSource = CallbackThread::TimeSource;

    // What the app makes: data/platform/ads.json (through Resources; a DataError when it
    // is bad, the defaults when there is none) with --ads-fail applied, on real time.
    // Headless runs pass Manual and call FollowGameTime every frame.
    static std::unique_ptr<AdMediationPlugin> Create(const PluginOptions& options,
                                                     TimeSource timeSource = TimeSource::RealTime);

    // The newest plug-in is Current() until it goes.
    explicit AdMediationPlugin(AdSettings settings, TimeSource timeSource = TimeSource::RealTime);
    // Shutdown().
    ~AdMediationPlugin();
    AdMediationPlugin(const AdMediationPlugin&) = delete;
    AdMediationPlugin& operator=(const AdMediationPlugin&) = delete;

    // Null while none lives. Any thread.
    static AdMediationPlugin* Current();

    // While on, every callback is logged as one line.
    void setLogging(bool enabled);
    // An empty app key fails (onInit(false)); a null listener keeps the one before. Unknown
    // format names are logged and skipped. A repeated init loads only what is not ready.
    void init(std::string appKey, std::shared_ptr<AdMediationListener> listener, std::vector<std::string> formats);
    // The plug-in's test mode: here a log line.
    void initTest(std::string appKey);
    void showBanner(std::string zone);
    void showInterstitial(std::string zone);
    void showRewardedVideo(std::string zone);
    // An AdType.
    bool isAdTypeLoaded(int type) const;

    // What the window may draw over the game.
    bool isShowingAd() const;
    // Empty while no interstitial or video is up.
    std::string showingZone() const;
    // Empty until a banner was shown.
    std::string bannerZone() const;
    const AdSettings& settings() const { return settings_; }

    // The player tapping the ad on screen (the interstitial or video, else the banner):
    // onClick. Nothing when no ad is up.
    void ClickShowingAd();

    // Under manual time: see CallbackThread::AdvanceForTests. Not from a callback.
    void AdvanceForTests(double seconds) { thread_.AdvanceForTests(seconds); }
    // Under manual time: moves the plug-in's clock up to `gameTime` (seconds since the
    // first call's zero; a time not past the last one does nothing) and returns once what
    // fell due has run, so a run's callbacks fall on the same frames every time. Main
    // thread, once a frame; not from a callback.
    void FollowGameTime(double gameTime);

    // Drops what is pending (no more callbacks), waits for a callback running now and
    // joins the plug-in's thread. Later calls do nothing. Not from a callback.
    void Shutdown() { thread_.Stop(); }

private:
    struct ShownAd {
        int type;
        std::string zone;
    };

    void Initialise(const std::string& appKey, const std::shared_ptr<AdMediationListener>& listener,
                    const std::vector<std::string>& formats);
    // The types of the formats that neither are ready nor loading, now marked loading.
    std::vector<int> StartLoadsLocked(const std::vector<std::string>& formats);
    void ScheduleLoad(int type);
    void Load(int type);
    void Show(int type, const std::string& zone);
    std::string ShowErrorLocked(int type) const;
    void EndShow(int type, const std::string& zone);
    void Click();
    // A full-screen ad covers the game: the application loses its focus until it goes.
    void PostFocus(bool hasFocus);
    // Calls the listener outside the lock, logging the call while logging is on.
    template <class Call>
    void Notify(const std::string& description, Call call);

    const AdSettings settings_;
    mutable std::mutex mutex_;  // guards what follows
    std::shared_ptr<AdMediationListener> listener_;
    bool logging_ = false;
    bool initialised_ = false;
    std::set<int> loaded_;   // types ready to show
    std::set<int> loading_;  // types with a load pending
    std::optional<ShownAd> showing_;
    std::string bannerZone_;
    double followedTime_ = 0.0;  // main thread only
    const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);  // for posted work
    CallbackThread thread_;  // last: stopped before the state its work touches goes
};

}  // namespace engine
