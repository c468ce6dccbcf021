#pragma once

#include <string>
#include <vector>

#include "game/core/services/OrvaneMediationObject.h"

namespace testing_support {

// A mediation platform object that records the zones it was asked to show and answers
// the readiness query as told.
class FakeMediationObject : public OrvaneMediationObject {
public:
    bool interstitialReady = true;
    std::vector<std::string> interstitialZones;

    void ShowInterstitialWithZoneId(const std::string& zoneId) override { interstitialZones.push_back(zoneId); }
    bool IsInterstitialReady() override { return interstitialReady; }
};

}  // namespace testing_support
