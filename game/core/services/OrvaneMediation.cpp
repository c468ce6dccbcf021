/*
 * Forwards the game's ad requests to one platform object held by a lazily made shared instance.
 * InitWithAppHash creates both and hands over the delegate; the show and readiness calls then
 * fetch the object through PlatformObject and do nothing, or answer false, when it is null.
 * Initialisation has to come first, since no request creates the platform object.
 */
#include "game/core/services/OrvaneMediation.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/core/services/OrvaneMediationAdFormats.h"
#include "game/core/services/OrvaneMediationFactory.h"

std::unique_ptr<OrvaneMediation> OrvaneMediation::sharedInstance;
std::atomic<OrvaneMediation::BannerSize> OrvaneMediation::bannerSize{BannerSize{}};

void OrvaneMediation::InitWithAppHash(const std::string& hash, OrvaneMediationDelegate* delegateObject) {
    if (!sharedInstance) sharedInstance = std::make_unique<OrvaneMediation>();
    // The constants are string views, which convert to std::string only explicitly.
    const std::vector<std::string> formats = {std::string(OrvaneMediationAdFormats::INTERSTITIAL),
                                              std::string(OrvaneMediationAdFormats::BANNER),
                                              std::string(OrvaneMediationAdFormats::REWARDED_VIDEO)};
    // A reference to the member, so the assignment below fills the shared instance itself. A
    // repeated call reuses the object but still initialises it again, which is how a later
    // delegate gets through.
    std::unique_ptr<OrvaneMediationObject>& platform = sharedInstance->orvane;
    if (!platform) platform = OrvaneMediationFactory::InitMediationObjects();
    platform->InitOrvaneWithAppId(hash, delegateObject, formats);
}

void OrvaneMediation::InitTest(const std::string& appId) {
    if (!sharedInstance) {
        sharedInstance = std::make_unique<OrvaneMediation>();
        return;
    }
    if (OrvaneMediationObject* platform = sharedInstance->orvane.get()) platform->InitTest(appId);
}

OrvaneMediationObject* OrvaneMediation::PlatformObject() {
    if (!sharedInstance) {
        engine::Log::Error("You must call InitWithAppId first");
        return nullptr;
    }
    // Still null, with no error line, when only InitTest has made the instance.
    return sharedInstance->orvane.get();
}

void OrvaneMediation::ShowBannerWithZone(const std::string& extra) {
    if (OrvaneMediationObject* platform = PlatformObject()) platform->ShowBannerWithZoneId(extra);
}

void OrvaneMediation::ShowInterstitialWithZone(const std::string& extra) {
    if (OrvaneMediationObject* platform = PlatformObject()) platform->ShowInterstitialWithZoneId(extra);
}

void OrvaneMediation::ShowVideoRewardedWithZone(const std::string& extra) {
    if (OrvaneMediationObject* platform = PlatformObject()) platform->ShowVideoRewardedWithZoneId(extra);
}

bool OrvaneMediation::isInterstitialReady() {
    OrvaneMediationObject* platform = PlatformObject();
    // The null test comes first, so without a platform object the answer is false and nothing is
    // dereferenced.
    return platform && platform->IsInterstitialReady();
}

bool OrvaneMediation::isRewardedVideoReady() {
    OrvaneMediationObject* platform = PlatformObject();
    return platform && platform->IsRewardedVideoReady();
}
