/*
 * Answers ad requests without showing an ad. Init stores the delegate in a shared slot, and each
 * show request posts a task to the main-thread queue that reads the slot and plays the callbacks
 * for that ad type. No callback runs inside the request itself.
 */
#include "game/core/services/MediationEditorStub.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "game/core/services/OrvaneMediationDelegate.h"

void MediationEditorStub::InitOrvaneWithAppId(const std::string&, OrvaneMediationDelegate* delegateObject,
                                              const std::vector<std::string>&) {
    engine::Log::Debug("InitOrvaneWithAppId");
    // Null keeps the earlier delegate. Writing into the slot, not replacing it, means answers
    // already queued go to the new delegate.
    if (delegateObject) *delegateObject_ = delegateObject;
}

void MediationEditorStub::ShowBannerWithZoneId(const std::string& zoneId) {
    engine::Log::Debug("ShowBannerWithZoneId");
    AnswerShow(OrvaneMediation::AdTypes::BANNER, zoneId, Answer::Show);
}

void MediationEditorStub::ShowInterstitialWithZoneId(const std::string& zoneId) {
    engine::Log::Debug("ShowInterstitialWithZoneId");
    AnswerShow(OrvaneMediation::AdTypes::INTERSTITIAL, zoneId, Answer::ShowAndClose);
}

void MediationEditorStub::ShowVideoRewardedWithZoneId(const std::string& zoneId) {
    engine::Log::Debug("ShowVideoRewardedWithZoneId");
    AnswerShow(OrvaneMediation::AdTypes::VIDEOREWARDED, zoneId, Answer::ShowRewardAndClose);
}

void MediationEditorStub::InitTest(const std::string&) { engine::Log::Debug("InitTest"); }

void MediationEditorStub::AnswerShow(OrvaneMediation::AdTypes type, const std::string& zoneId, Answer answer) {
    // The weak pointer lets a queued answer outlive the stub: once the slot is gone, lock() gives
    // null and the task ends.
    engine::MainThreadQueue::Main().Post([weak = std::weak_ptr(delegateObject_), type, zoneId, answer] {
        const std::shared_ptr<OrvaneMediationDelegate*> slot = weak.lock();
        OrvaneMediationDelegate* delegate = slot ? *slot : nullptr;
        if (!delegate) return;
        delegate->OnShow(type, kProvider, zoneId);
        if (answer == Answer::ShowRewardAndClose) delegate->OnReward(type, kProvider, zoneId);
        // Covers both closing answers, so a video reports show, reward, close in that order.
        if (answer != Answer::Show) delegate->OnClose(type, kProvider, zoneId);
    });
}
