#include "game/meta/AppEventHandler.h"

#include "game/core/services/GameData.h"

AppEventHandler* AppEventHandler::instance = nullptr;
int AppEventHandler::RacesBetweenAds = 2;
int AppEventHandler::addRaces = 1;
float AppEventHandler::totalTime = 0.0f;
const std::array<int, 5> AppEventHandler::AchievementPoints{2500, 10000, 100000, 1000000, 2000000};
const std::array<std::string, 5> AppEventHandler::Achievements{
    "achievement_slow_robber", "achievement_regular_robber", "achievement_fast_robber", "achievement_faster_robber",
    "achievement_the_fastest_robber"};

void AppEventHandler::Awake() { instance = this; }

void AppEventHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool AppEventHandler::IsPlayerGameCenterAuthenticated() { return GameData::LoadPlayerConnected(); }

BV_REFLECT(AppEventHandler, engine::Behaviour)
