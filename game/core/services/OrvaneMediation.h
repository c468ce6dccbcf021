#pragma once

#include <memory>
#include <string>

#include "game/core/services/OrvaneMediationObject.h"

// The game's client of the ad-mediation plug-in: a class-wide facade over one shared
// instance that holds the platform object. Requests made before the client was
// initialised are refused with an error line.
class OrvaneMediation {
public:
    enum class AdTypes { BANNER = 0, INTERSTITIAL = 1, VIDEOREWARDED = 3 };

    static std::unique_ptr<OrvaneMediation> sharedInstance;
    std::unique_ptr<OrvaneMediationObject> orvane;

    static void ShowInterstitialWithZone(const std::string& extra);
    static bool isInterstitialReady();

private:
    // The platform object, or null (with the error line) while the client is not initialised.
    static OrvaneMediationObject* PlatformObject();
};
