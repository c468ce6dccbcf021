#pragma once

#include <array>
#include <atomic>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/services/OrvaneMediationDelegate.h"

// The services hub: store billing, ads, the games service and the application's pause,
// resume and quit. Grown so far: the ad client's set-up with the hub as its delegate,
// the finished-race count and the ad bookkeeping the score-panel interstitial uses, and
// the games-service answers the run reads.
//
// The delegate callbacks come on the ad plug-in's thread: they log and set the atomic
// flags below and nothing else, so the hub's frame step can act on them on the main thread.
class AppEventHandler : public engine::Behaviour, public OrvaneMediationDelegate {
    BV_COMPONENT(AppEventHandler)
public:
    static AppEventHandler* instance;
    static AppEventHandler* Instance() { return instance; }

    // Finished races needed before the score-panel interstitial.
    static int RacesBetweenAds;
    // Finished races since the last score-panel interstitial; 1 when the application starts.
    static int addRaces;
    // Seconds spent on the idle home panel.
    static float totalTime;
    // The best distance that earns each achievement, and the achievements' ids.
    static const std::array<int, 5> AchievementPoints;
    static const std::array<std::string, 5> Achievements;

    std::atomic<bool> rewardedShow{false};    // a rewarded video paid out; the frame step rewards it
    std::atomic<bool> showOVMAdSound{false};  // a full-screen ad began; the frame step mutes the game
    std::atomic<bool> closeOVMAd{false};      // an ad closed; the frame step restores the sound
    std::atomic<bool> firstBannerLoaded{false};
    std::atomic<bool> firstAdLoaded{false};
    // The build's mediation application id: 24 hexadecimal digits.
    std::string AppId;
    std::atomic<bool> isShowingAd{false};
    // Ad-ready flag: an ad closed a while ago and the return interstitial may show.
    std::atomic<bool> anuncio{false};
    std::atomic<bool> haveToChangeCameras{false};  // the banner came: the cameras make room for it

    static void UpdateAddRaces() { ++addRaces; }
    static int GetAddRaces() { return addRaces; }
    static void RasetAddRaces() { addRaces = 0; }
    static void ResetAdvertisingTimer() { totalTime = 0.0f; }
    // The saved "PlayerConnected" flag, not a live query of the games service.
    static bool IsPlayerGameCenterAuthenticated();
    // A version was stored before and the build's differs: its news is pending.
    static bool FirstTimeNewVersion();
    // Stores the build's version (no flush).
    static void UpdateToNewVersion();
    // Called by whoever shows an ad itself.
    void NotifyAdShown() { anuncio = false; }

    void OnMediationLoaded(OrvaneMediation::AdTypes adType) override;
    void OnError(const std::string& description, OrvaneMediation::AdTypes type, const std::string& zoneId) override;
    void OnClick(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The plug-in refuses any other application id, so the game must not start with one.
    void CheckLoaded(engine::LoadContext& ctx) const;
};
