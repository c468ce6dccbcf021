#pragma once

#include <string>
#include <vector>

#include "game/core/services/OrvaneMediationObject.h"

namespace testing_support {

// A mediation platform object that records the interstitial zones it was asked to show
// and answers the readiness queries as told; its other requests do nothing.
class FakeMediationObject : public OrvaneMediationObject {
public:
    bool interstitialReady = true;
    bool rewardedVideoReady = true;
    std::vector<std::string> interstitialZones;

    void InitOrvaneWithAppId(const std::string&, OrvaneMediationDelegate*, const std::vector<std::string>&) override {}
    void ShowBannerWithZoneId(const std::string&) override {}
    void ShowInterstitialWithZoneId(const std::string& zoneId) override { interstitialZones.push_back(zoneId); }
    void ShowVideoRewardedWithZoneId(const std::string&) override {}
    bool IsInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedVideoReady; }
    void InitTest(const std::string&) override {}
};

}  // namespace testing_support
