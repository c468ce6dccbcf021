#pragma once

#include <string>
#include <vector>

#include "engine/platform/ads/AdMediationListener.h"
#include "game/core/services/OrvaneMediationObject.h"

namespace engine {
class AdMediationPlugin;
}

// The mediation client's platform object on Android: every request goes to the
// ad-mediation plug-in, which carries it out later on its own thread without the caller
// waiting; the readiness queries answer at once. The plug-in is looked up at each request,
// so a request made while none lives is dropped with a warning (readiness: false).
class OrvaneMediationAndroid : public OrvaneMediationObject {
public:
    // The plug-in's listener: turns its callbacks, on the plug-in's thread, into calls on
    // the delegate it was made with (none without a delegate).
    class OrvaneMediationListener : public engine::AdMediationListener {
    public:
        explicit OrvaneMediationListener(OrvaneMediationDelegate* delegateObject) : delegateObject(delegateObject) {}

        void onInit(bool state) override;
        void onMediationTypeLoad(int type) override;
        void onError(const std::string& description, int type, const std::string& extra) override;
        void onClick(int type, const std::string& name, const std::string& extra) override;
        void onClose(int type, const std::string& name, const std::string& extra) override;
        // Records the size in OrvaneMediation::bannerSize before the delegate hears of the show.
        void onShow(int type, const std::string& name, const std::string& extra, int width, int height) override;
        void onReward(int type, const std::string& name, const std::string& extra) override;

    private:
        OrvaneMediationDelegate* const delegateObject;
    };

    // Main thread only, as InitOrvaneWithAppId.
    OrvaneMediationDelegate* delegateObject = nullptr;

    void InitOrvaneWithAppId(const std::string& appId, OrvaneMediationDelegate* delegateObject,
                             const std::vector<std::string>& adFormats) override;
    void ShowBannerWithZoneId(const std::string& zoneId) override;
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void InitTest(const std::string& appId) override;

private:
    // The live plug-in; null, with a warning naming the call, while none lives.
    static engine::AdMediationPlugin* Gate(const char* call);
    static bool IsAdTypeLoaded(int type);
};
