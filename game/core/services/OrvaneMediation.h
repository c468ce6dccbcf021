#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "game/core/services/OrvaneMediationObject.h"

class OrvaneMediationDelegate;

// The game's client of the ad-mediation plug-in: a class-wide facade over one shared
// instance that holds the platform object of the platform the game runs as. Requests made
// before the client was initialised are refused with the error line "You must call
// InitWithAppId first"; readiness then answers false. Requests may come from any thread
// (a delegate callback included) once the client is initialised; initialisation belongs
// to the main thread.
class OrvaneMediation {
public:
    // The numbers of the plug-in's callbacks and readiness query (there is no 2).
    enum class AdTypes { BANNER = 0, INTERSTITIAL = 1, VIDEOREWARDED = 3 };

    struct BannerSize {
        float width = 0.0f;
        float height = 0.0f;
    };

    static std::unique_ptr<OrvaneMediation> sharedInstance;
    std::unique_ptr<OrvaneMediationObject> orvane;
    // The size of the last ad shown as the plug-in reported it; written on its thread.
    static std::atomic<BannerSize> bannerSize;

    // Makes the shared instance and its platform object once, then initialises the
    // plug-in with the delegate (null keeps the one before) and every ad format.
    static void InitWithAppHash(const std::string& hash, OrvaneMediationDelegate* delegateObject);
    static void ShowBannerWithZone(const std::string& extra);
    static void ShowInterstitialWithZone(const std::string& extra);
    static void ShowVideoRewardedWithZone(const std::string& extra);
    static bool isInterstitialReady();
    static bool isRewardedVideoReady();
    // The plug-in's test mode. Before any initialisation it only makes the shared instance,
    // whose requests then do nothing until InitWithAppHash.
    static void InitTest(const std::string& appId);

private:
    // The platform object, or null: with the error line while the client is not initialised.
    static OrvaneMediationObject* PlatformObject();
};
