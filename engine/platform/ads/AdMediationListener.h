#pragma once

#include <string>

namespace engine {

// What the mediation plug-in calls back. Every call comes on the plug-in's own thread,
// never on the main thread, as a real plug-in's would: an implementation records what
// happened (atomics, MainThreadQueue) and touches no game state there. `type` is an
// AdType, `provider` the network that served the ad, `zone` the zone of the request.
class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;

    virtual void onInit(bool state) = 0;
    virtual void onMediationTypeLoad(int type) = 0;
    virtual void onError(const std::string& description, int type, const std::string& zone) = 0;
    virtual void onClick(int type, const std::string& provider, const std::string& zone) = 0;
    virtual void onClose(int type, const std::string& provider, const std::string& zone) = 0;
    virtual void onShow(int type, const std::string& provider, const std::string& zone, int width, int height) = 0;
    virtual void onReward(int type, const std::string& provider, const std::string& zone) = 0;
};

}  // namespace engine
