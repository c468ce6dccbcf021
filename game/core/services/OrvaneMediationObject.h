#pragma once

#include <string>

// A platform object of the ad-mediation client: the Android one forwards to the plug-in,
// the stub of other platforms only logs. The operations the client needs so far.
class OrvaneMediationObject {
public:
    virtual ~OrvaneMediationObject() = default;
    virtual void ShowInterstitialWithZoneId(const std::string& zoneId) = 0;
    virtual bool IsInterstitialReady() = 0;
};
