/*
 * Bridges the game's ad client and the Android ad plug-in in both directions. Requests go out
 * through Gate, which finds the current plug-in or logs the dropped call. Events come back through
 * a listener that turns the plug-in's integer types into AdTypes and calls the delegate.
 * Initialisation connects the two by giving the plug-in a listener built around the stored
 * delegate, so no event reaches the delegate before it.
 */
#include "game/core/services/OrvaneMediationAndroid.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/core/services/OrvaneMediationDelegate.h"

namespace {

// The plug-in's number, passed on unchanged.
OrvaneMediation::AdTypes AdType(int type) { return static_cast<OrvaneMediation::AdTypes>(type); }

}  // namespace

// ---- the listener, on the plug-in's thread ----

void OrvaneMediationAndroid::OrvaneMediationListener::onInit(bool) {}

// The type is cast without a check: 3 arrives as VIDEOREWARDED, while a number outside the enum,
// such as 2, reaches the delegate as a value matching no enumerator.
void OrvaneMediationAndroid::OrvaneMediationListener::onMediationTypeLoad(int type) {
    if (delegateObject) delegateObject->OnMediationLoaded(AdType(type));
}

void OrvaneMediationAndroid::OrvaneMediationListener::onError(const std::string& description, int type,
                                                               const std::string& extra) {
    if (delegateObject) delegateObject->OnError(description, AdType(type), extra);
}

void OrvaneMediationAndroid::OrvaneMediationListener::onClick(int type, const std::string& name,
                                                               const std::string& extra) {
    if (delegateObject) delegateObject->OnClick(AdType(type), name, extra);
}

void OrvaneMediationAndroid::OrvaneMediationListener::onClose(int type, const std::string& name,
                                                               const std::string& extra) {
    if (delegateObject) delegateObject->OnClose(AdType(type), name, extra);
}

void OrvaneMediationAndroid::OrvaneMediationListener::onShow(int type, const std::string& name,
                                                              const std::string& extra, int width, int height) {
    // Stored even without a delegate, and before the call below so that OnShow can already read
    // the new size. Width and height go in as one atomic value, so a reader on another thread
    // can't see one from this ad and the other from the last.
    OrvaneMediation::bannerSize.store({static_cast<float>(width), static_cast<float>(height)});
    if (delegateObject) delegateObject->OnShow(AdType(type), name, extra);
}

void OrvaneMediationAndroid::OrvaneMediationListener::onReward(int type, const std::string& name,
                                                                const std::string& extra) {
    if (delegateObject) delegateObject->OnReward(AdType(type), name, extra);
}

// ---- requests ----

engine::AdMediationPlugin* OrvaneMediationAndroid::Gate(const char* call) {
    // Looked up afresh on each call and not cached, because the plug-in may come or go between
    // requests. Callers must test the result for null.
    engine::AdMediationPlugin* plugin = engine::AdMediationPlugin::Current();
    if (!plugin) engine::Log::Warn("OrvaneMediation: {} dropped: no ad-mediation plug-in", call);
    return plugin;
}

void OrvaneMediationAndroid::InitOrvaneWithAppId(const std::string& appId, OrvaneMediationDelegate* delegate,
                                                 const std::vector<std::string>& adFormats) {
    // Stored before the plug-in check, so a delegate given while no plug-in lives is still used by
    // a later init that passes null.
    if (delegate) delegateObject = delegate;
    engine::AdMediationPlugin* plugin = Gate("init");
    if (!plugin) return;
    plugin->setLogging(true);
    // The listener copies the delegate pointer as it stands now and can't change it afterwards. A
    // new delegate therefore takes effect only through another init, which builds a new listener,
    // and the delegate must outlive any listener that holds it.
    plugin->init(appId, std::make_shared<OrvaneMediationListener>(delegateObject), adFormats);
}

void OrvaneMediationAndroid::ShowBannerWithZoneId(const std::string& zoneId) {
    if (engine::AdMediationPlugin* plugin = Gate("showBanner")) plugin->showBanner(zoneId);
}

void OrvaneMediationAndroid::ShowInterstitialWithZoneId(const std::string& zoneId) {
    if (engine::AdMediationPlugin* plugin = Gate("showInterstitial")) plugin->showInterstitial(zoneId);
}

void OrvaneMediationAndroid::ShowVideoRewardedWithZoneId(const std::string& zoneId) {
    if (engine::AdMediationPlugin* plugin = Gate("showRewardedVideo")) plugin->showRewardedVideo(zoneId);
}

void OrvaneMediationAndroid::InitTest(const std::string& appId) {
    if (engine::AdMediationPlugin* plugin = Gate("initTest")) plugin->initTest(appId);
}

// Without a plug-in this logs the warning and answers false, so polling readiness then writes one
// warning per call.
bool OrvaneMediationAndroid::IsAdTypeLoaded(int type) {
    const engine::AdMediationPlugin* plugin = Gate("isAdTypeLoaded");
    return plugin && plugin->isAdTypeLoaded(type);
}

bool OrvaneMediationAndroid::IsInterstitialReady() {
    // The enum values double as the plug-in's type numbers, so this asks about type 1; renumbering
    // AdTypes would change the query.
    return IsAdTypeLoaded(static_cast<int>(OrvaneMediation::AdTypes::INTERSTITIAL));
}

bool OrvaneMediationAndroid::IsRewardedVideoReady() {
    return IsAdTypeLoaded(static_cast<int>(OrvaneMediation::AdTypes::VIDEOREWARDED));
}
