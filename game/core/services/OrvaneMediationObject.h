#pragma once

#include <string>
#include <vector>

class OrvaneMediationDelegate;

// A platform object of the ad-mediation client: OrvaneMediationAndroid forwards to the
// plug-in, MediationEditorStub stands in elsewhere. Requests may come from any thread.
class OrvaneMediationObject {
public:
    virtual ~OrvaneMediationObject() = default;

    // A null delegate keeps the one given before.
    virtual void InitOrvaneWithAppId(const std::string& appId, OrvaneMediationDelegate* delegateObject,
                                     const std::vector<std::string>& adFormats) = 0;
    virtual void ShowBannerWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowInterstitialWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowVideoRewardedWithZoneId(const std::string& zoneId) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void InitTest(const std::string& appId) = 0;
};
