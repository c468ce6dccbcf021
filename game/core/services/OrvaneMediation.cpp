#include "game/core/services/OrvaneMediation.h"

#include "engine/core/Log.h"

std::unique_ptr<OrvaneMediation> OrvaneMediation::sharedInstance;

OrvaneMediationObject* OrvaneMediation::PlatformObject() {
    if (!sharedInstance) {
        engine::Log::Error("You must call InitWithAppId first");
        return nullptr;
    }
    return sharedInstance->orvane.get();
}

void OrvaneMediation::ShowInterstitialWithZone(const std::string& extra) {
    if (OrvaneMediationObject* platform = PlatformObject()) platform->ShowInterstitialWithZoneId(extra);
}

bool OrvaneMediation::isInterstitialReady() {
    OrvaneMediationObject* platform = PlatformObject();
    return platform && platform->IsInterstitialReady();
}
