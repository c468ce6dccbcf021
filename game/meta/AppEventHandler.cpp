/*
 * Runs the hub's lifetime on the main thread. Awake publishes the instance and starts the games
 * service and billing, Start hands the hub to the ad mediation as its delegate, and Update then
 * acts each frame on what was reported. OnDestroy removes the application listener and the service
 * handlers.
 */
#include "game/meta/AppEventHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandlerData.h"

AppEventHandler* AppEventHandler::instance = nullptr;
int AppEventHandler::RacesBetweenAds = 2;
int AppEventHandler::addRaces = 1;
float AppEventHandler::totalTime = 0.0f;
const std::array<int, 5> AppEventHandler::AchievementPoints{2500, 10000, 100000, 1000000, 2000000};
const std::array<std::string, 5> AppEventHandler::Achievements{
    "achievement_slow_robber", "achievement_regular_robber", "achievement_fast_robber", "achievement_faster_robber",
    "achievement_the_fastest_robber"};

namespace {

constexpr std::size_t kAppIdDigits = 24;

}  // namespace

void AppEventHandler::Awake() {
    instance = this;
    appData = AppEventHandlerData::Instance();
    InitAndroid();
    isiOSorAndroid = Orvane::Bridge::isiOSOrAndroid();
    engine::Log::Info("InitBilling - Se lanza el método");
    InitBilling();
    engine::Log::Info("InitBilling - Vuelve del método");
}

void AppEventHandler::Start() {
    OrvaneMediation::InitWithAppHash(AppId, this);
    // Chosen before the first Update, where ChangeCameras reads the height from lastBannerRect.w.
    finalSize = isTablet() ? bannerHeightTablet : bannerHeightPhone;
    lastBannerRect = {0.0f, 0.0f, 0.0f, finalSize};
    StartGamesService();
    engine::Application::AddListener(this);
}

void AppEventHandler::Update() {
    AdsFrameStep();
    BackKeyStep();
    if (checkPurchases) {
        checkPendingPurchases();
        // Cleared after the call, so a request raised during the reconciliation does not start a
        // second one.
        checkPurchases = false;
    }
}

void AppEventHandler::OnDestroy() {
    engine::Application::RemoveListener(this);
    RemoveBillingHandlers();
    RemoveGamesServiceHandlers();
    // A newer hub may already have replaced this one in Awake; its pointer must survive.
    if (instance == this) instance = nullptr;
}

bool AppEventHandler::IsPlayerGameCenterAuthenticated() { return GameData::LoadPlayerConnected(); }

bool AppEventHandler::FirstTimeNewVersion() {
    const std::string stored = GameData::LoadBundleVersion();
    // An empty stored version means none was saved yet, which is not an update.
    return !stored.empty() && stored != AppEventHandlerData::Instance()->BundleVersion();
}

void AppEventHandler::UpdateToNewVersion() { GameData::SaveBundleVersion(AppEventHandlerData::Instance()->BundleVersion()); }

void AppEventHandler::CheckLoaded(engine::LoadContext& ctx) const {
    // isxdigit needs an unsigned char, as a negative value is undefined. An empty id passes all_of
    // but fails the length test.
    const bool hex = std::all_of(AppId.begin(), AppId.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (AppId.size() == kAppIdDigits && hex) return;
    ctx.field += ".AppId";
    ctx.Fail("the mediation application id is 24 hexadecimal digits, got \"" + AppId + "\"");
}

BV_REFLECT(AppEventHandler, engine::Behaviour, BV_FIELD(AppEventHandler, AppId))
