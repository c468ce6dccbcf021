#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/services/OrvaneMediation.h"
#include "game/core/services/OrvaneMediationObject.h"

// The mediation client's platform object where there is no ad plug-in (every platform
// but Android). Each request writes a debug line with its name; both readiness queries
// answer true, and every show is answered on the next main-thread frame as a plug-in
// would, so a caller waiting for a video's reward or an ad's close is never left waiting:
// a banner shows; an interstitial shows and closes; a video shows, rewards and closes.
// Answers still pending when the stub goes are dropped.
class MediationEditorStub : public OrvaneMediationObject {
public:
    static constexpr const char* kProvider = "MediationEditorStub";

    void InitOrvaneWithAppId(const std::string& appId, OrvaneMediationDelegate* delegateObject,
                             const std::vector<std::string>& adFormats) override;
    void ShowBannerWithZoneId(const std::string& zoneId) override;
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    bool IsInterstitialReady() override { return true; }
    bool IsRewardedVideoReady() override { return true; }
    void InitTest(const std::string& appId) override;

private:
    enum class Answer { Show, ShowAndClose, ShowRewardAndClose };

    void AnswerShow(OrvaneMediation::AdTypes type, const std::string& zoneId, Answer answer);

    // Shared with the answers posted to the main thread, which hold it weakly.
    std::shared_ptr<OrvaneMediationDelegate*> delegateObject_ = std::make_shared<OrvaneMediationDelegate*>(nullptr);
};
