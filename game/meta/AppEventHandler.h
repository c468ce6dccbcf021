#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The services hub: store billing, ads, the games service and the application's pause,
// resume and quit. Grown so far: the finished-race count and the ad bookkeeping the
// score-panel interstitial uses, and the games-service answers the run reads.
class AppEventHandler : public engine::Behaviour {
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

    // Ad-ready flag: an ad closed a while ago and the return interstitial may show.
    bool anuncio = false;

    static void UpdateAddRaces() { ++addRaces; }
    static int GetAddRaces() { return addRaces; }
    static void RasetAddRaces() { addRaces = 0; }
    static void ResetAdvertisingTimer() { totalTime = 0.0f; }
    // The saved "PlayerConnected" flag, not a live query of the games service.
    static bool IsPlayerGameCenterAuthenticated();
    // Called by whoever shows an ad itself.
    void NotifyAdShown() { anuncio = false; }

    void Awake() override;
    void OnDestroy() override;
};
