/*
 * Simulates an ad network inside the process. The public calls queue work on thread_, where the
 * private steps change the shared state under mutex_, release it and then tell the listener
 * through Notify. A type moves from loading_ to loaded_ in Load. Showing an interstitial or video
 * takes it out of loaded_ until EndShow starts the next load, while a banner stays loaded and only
 * records its zone. Focus changes take another route, through the main-thread queue.
 */
#include "engine/platform/ads/AdMediationPlugin.h"

#include <fmt/format.h>

#include <atomic>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/ads/AdFormat.h"
#include "engine/platform/ads/AdType.h"

namespace engine {

namespace {

constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

// Does not own the plug-in: a pointer taken from Current() is valid only while that plug-in lives.
std::atomic<AdMediationPlugin*> current{nullptr};

// Matches the exact lower-case name; nullopt lets StartLoadsLocked log an unknown one and carry on
// with the rest.
std::optional<int> TypeOfFormat(std::string_view format) {
    if (format == AdFormat::Banner) return AdType::Banner;
    if (format == AdFormat::Interstitial) return AdType::Interstitial;
    if (format == AdFormat::RewardedVideo) return AdType::RewardedVideo;
    return std::nullopt;
}

}  // namespace

// The option can only switch failShow on: a true in the file stays true without it.
std::unique_ptr<AdMediationPlugin> AdMediationPlugin::Create(const PluginOptions& options, TimeSource timeSource) {
    AdSettings settings = Resources::Exists(AdSettings::kFile) ? AdSettings::Load() : AdSettings{};
    if (options.adsFail) settings.failShow = true;
    return std::make_unique<AdMediationPlugin>(std::move(settings), timeSource);
}

// Captures a weak_ptr and not `this`, because the queue may run the work after the plug-in has
// been destroyed.
void AdMediationPlugin::PostFocus(bool hasFocus) {
    // Dropped once the plug-in has gone, like the rest of what it had to say.
    MainThreadQueue::Main().Post([alive = std::weak_ptr<const bool>(alive_), hasFocus] {
        if (alive.lock()) Application::NotifyFocus(hasFocus);
    });
}

// Turns absolute game time into steps: calls with 1.0, 1.5 and 1.5 advance the clock by 1.0, by
// 0.5 and not at all. Under real time a step makes AdvanceForTests throw std::logic_error.
void AdMediationPlugin::FollowGameTime(double gameTime) {
    if (gameTime <= followedTime_) return;
    const double step = gameTime - followedTime_;
    followedTime_ = gameTime;
    thread_.AdvanceForTests(step);
}

AdMediationPlugin::AdMediationPlugin(AdSettings settings, TimeSource timeSource)
    : settings_(std::move(settings)), thread_(timeSource) {
    current.store(this);
}

// Clears the pointer only if it still names this plug-in: when A is built and then B, destroying A
// leaves B current. This comes before Shutdown so that Current() no longer hands out a plug-in
// that is stopping.
AdMediationPlugin::~AdMediationPlugin() {
    AdMediationPlugin* self = this;
    current.compare_exchange_strong(self, nullptr);
    Shutdown();
}

AdMediationPlugin* AdMediationPlugin::Current() { return current.load(); }

void AdMediationPlugin::setLogging(bool enabled) {
    std::lock_guard lock(mutex_);
    logging_ = enabled;
}

// The zero delay queues the call behind earlier ones, so a show requested right after init finds
// initialised_ set. With a 2 second load delay it still answers "no ad loaded".
void AdMediationPlugin::init(std::string appKey, std::shared_ptr<AdMediationListener> listener,
                             std::vector<std::string> formats) {
    thread_.Schedule(0.0, [this, appKey = std::move(appKey), listener = std::move(listener),
                           formats = std::move(formats)] { Initialise(appKey, listener, formats); });
}

// Leaves initialised_ alone, so a show after initTest without init is still ignored.
void AdMediationPlugin::initTest(std::string appKey) {
    thread_.Schedule(0.0, [appKey = std::move(appKey)] { Log::Info("ads: test initialisation for '{}'", appKey); });
}

void AdMediationPlugin::showBanner(std::string zone) {
    thread_.Schedule(0.0, [this, zone = std::move(zone)] { Show(AdType::Banner, zone); });
}

void AdMediationPlugin::showInterstitial(std::string zone) {
    thread_.Schedule(0.0, [this, zone = std::move(zone)] { Show(AdType::Interstitial, zone); });
}

void AdMediationPlugin::showRewardedVideo(std::string zone) {
    thread_.Schedule(0.0, [this, zone = std::move(zone)] { Show(AdType::RewardedVideo, zone); });
}

// False for an interstitial or video from its show until the next load succeeds; an unknown type
// number is simply not loaded.
bool AdMediationPlugin::isAdTypeLoaded(int type) const {
    std::lock_guard lock(mutex_);
    return loaded_.contains(type);
}

bool AdMediationPlugin::isShowingAd() const {
    std::lock_guard lock(mutex_);
    return showing_.has_value();
}

std::string AdMediationPlugin::showingZone() const {
    std::lock_guard lock(mutex_);
    return showing_ ? showing_->zone : std::string();
}

std::string AdMediationPlugin::bannerZone() const {
    std::lock_guard lock(mutex_);
    return bannerZone_;
}

// Click picks the ad when the queued work runs, so an ad that closes in between is not the one
// reported.
void AdMediationPlugin::ClickShowingAd() {
    thread_.Schedule(0.0, [this] { Click(); });
}

// Copies the listener and releases mutex_ before the call: the mutex is not recursive, so a
// listener asking isShowingAd() from its callback would otherwise deadlock. The log line is
// written even when there is no listener.
template <class Call>
void AdMediationPlugin::Notify(const std::string& description, Call call) {
    std::shared_ptr<AdMediationListener> listener;
    bool logging = false;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
        logging = logging_;
    }
    if (logging) Log::Info("ads: {}", description);
    if (listener) call(*listener);
}

// The listener is stored even when the key is empty, so that it hears onInit(false). Loads are
// scheduled only after onInit has returned, which keeps their callbacks behind it even with a load
// delay of 0.
void AdMediationPlugin::Initialise(const std::string& appKey, const std::shared_ptr<AdMediationListener>& listener,
                                   const std::vector<std::string>& formats) {
    const bool ok = !appKey.empty();
    std::vector<int> toLoad;
    {
        std::lock_guard lock(mutex_);
        if (listener) listener_ = listener;
        if (ok) {
            initialised_ = true;
            toLoad = StartLoadsLocked(formats);
        }
    }
    Notify(fmt::format("onInit({})", ok), [ok](AdMediationListener& l) { l.onInit(ok); });
    for (int type : toLoad) ScheduleLoad(type);
}

// Call with mutex_ held. The insert also filters repeats within one list: {"banner", "banner",
// "video"} returns {0} and warns about "video".
std::vector<int> AdMediationPlugin::StartLoadsLocked(const std::vector<std::string>& formats) {
    std::vector<int> types;
    for (const std::string& format : formats) {
        const std::optional<int> type = TypeOfFormat(format);
        if (!type) {
            Log::Warn("ads: unknown ad format '{}' skipped", format);
        } else if (!loaded_.contains(*type) && loading_.insert(*type).second) {
            types.push_back(*type);
        }
    }
    return types;
}

// The type is already in loading_ here, so an init during the delay does not queue a second load.
void AdMediationPlugin::ScheduleLoad(int type) {
    thread_.Schedule(settings_.loadDelaySeconds, [this, type] { Load(type); });
}

// The sets change before the callback, so a listener that asks isAdTypeLoaded from
// onMediationTypeLoad gets true. A failed type ends up in neither set and is tried again only by
// another init that lists it.
void AdMediationPlugin::Load(int type) {
    {
        std::lock_guard lock(mutex_);
        loading_.erase(type);
        if (!settings_.failLoad) loaded_.insert(type);
    }
    if (settings_.failLoad) {
        const std::string error = "simulated load failure";
        Notify(fmt::format("onError({}, {})", error, type),
               [&](AdMediationListener& l) { l.onError(error, type, ""); });
    } else {
        Notify(fmt::format("onMediationTypeLoad({})", type),
               [type](AdMediationListener& l) { l.onMediationTypeLoad(type); });
    }
}

// Call with mutex_ held; an empty result means the show may go ahead. The order decides the
// message: a second interstitial during the first gets "no ad loaded", since the first used it up,
// while a loaded video gets "another ad is showing". A banner may go up while either is on screen.
std::string AdMediationPlugin::ShowErrorLocked(int type) const {
    if (settings_.failShow) return "simulated show failure";
    if (!loaded_.contains(type)) return "no ad loaded";
    if (type != AdType::Banner && showing_) return "another ad is showing";
    return {};
}

void AdMediationPlugin::Show(int type, const std::string& zone) {
    std::string error;
    {
        std::lock_guard lock(mutex_);
        if (!initialised_) {
            Log::Warn("ads: show of type {} in '{}' before init, ignored", type, zone);
            return;
        }
        error = ShowErrorLocked(type);
        if (error.empty() && type == AdType::Banner) {
            bannerZone_ = zone;
        } else if (error.empty()) {
            // The show uses up the loaded ad; EndShow schedules its replacement.
            loaded_.erase(type);
            showing_ = ShownAd{type, zone};
        }
    }
    if (!error.empty()) {
        Notify(fmt::format("onError({}, {}, {})", error, type, zone),
               [&](AdMediationListener& l) { l.onError(error, type, zone); });
        return;
    }
    const bool banner = type == AdType::Banner;
    if (!banner) PostFocus(false);
    const int width = banner ? kBannerWidth : Application::screenWidth();
    const int height = banner ? kBannerHeight : Application::screenHeight();
    Notify(fmt::format("onShow({}, {}, {}, {}, {})", type, settings_.provider, zone, width, height),
           [&](AdMediationListener& l) { l.onShow(type, settings_.provider, zone, width, height); });
    // With the default times under manual time, a show run at 10.0 ends at 13.0 and the type is
    // ready again at 15.0.
    if (!banner) thread_.Schedule(settings_.showSeconds, [this, type, zone] { EndShow(type, zone); });
}

// onReward comes first, while the ad still counts as showing. By onClose showing_ is empty and the
// type is marked as loading, so a listener that asks then sees no ad up.
void AdMediationPlugin::EndShow(int type, const std::string& zone) {
    if (type == AdType::RewardedVideo) {
        Notify(fmt::format("onReward({}, {}, {})", type, settings_.provider, zone),
               [&](AdMediationListener& l) { l.onReward(type, settings_.provider, zone); });
    }
    {
        std::lock_guard lock(mutex_);
        showing_.reset();
        loading_.insert(type);
    }
    Notify(fmt::format("onClose({}, {}, {})", type, settings_.provider, zone),
           [&](AdMediationListener& l) { l.onClose(type, settings_.provider, zone); });
    PostFocus(true);
    ScheduleLoad(type);
}

// An interstitial or video wins over a banner: with a banner in zone "a" and a video in zone "b",
// the click reports type 3 and "b". The copy lets Notify run without the lock.
void AdMediationPlugin::Click() {
    std::optional<ShownAd> clicked;
    {
        std::lock_guard lock(mutex_);
        if (showing_) {
            clicked = showing_;
        } else if (!bannerZone_.empty()) {
            clicked = ShownAd{AdType::Banner, bannerZone_};
        }
    }
    if (!clicked) return;
    Notify(fmt::format("onClick({}, {}, {})", clicked->type, settings_.provider, clicked->zone),
           [&](AdMediationListener& l) { l.onClick(clicked->type, settings_.provider, clicked->zone); });
}

}  // namespace engine
