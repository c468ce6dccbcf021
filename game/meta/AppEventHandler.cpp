#include "game/meta/AppEventHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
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

constexpr const char* kLogPrefix = "OVMMEDIATIONCALLBACKS-->";
constexpr std::size_t kAppIdDigits = 24;

const char* AdTypeName(OrvaneMediation::AdTypes type) {
    switch (type) {
        case OrvaneMediation::AdTypes::BANNER: return "BANNER";
        case OrvaneMediation::AdTypes::INTERSTITIAL: return "INTERSTITIAL";
        case OrvaneMediation::AdTypes::VIDEOREWARDED: return "VIDEOREWARDED";
    }
    return "UNKNOWN";
}

// "OVMMEDIATIONCALLBACKS-->zone OnShow Provider Sim Network Ad Type INTERSTITIAL"
void LogAdEvent(const std::string& zoneId, const char* what, const std::string& provider,
                OrvaneMediation::AdTypes type) {
    engine::Log::Debug("{}{} {} Provider {} Ad Type {}", kLogPrefix, zoneId, what, provider, AdTypeName(type));
}

// Sets the flag and answers whether it was clear, so a request guarded by it goes out once
// even when two loads report at the same time.
bool FirstTime(std::atomic<bool>& flag) { return !flag.exchange(true); }

}  // namespace

void AppEventHandler::Awake() {
    instance = this;
    appData = AppEventHandlerData::Instance();
    isiOSorAndroid = Orvane::Bridge::isiOSOrAndroid();
    engine::Log::Info("InitBilling - Se lanza el método");
    InitBilling();
    engine::Log::Info("InitBilling - Vuelve del método");
}

void AppEventHandler::Start() { OrvaneMediation::InitWithAppHash(AppId, this); }

void AppEventHandler::Update() {
    if (checkPurchases) {
        checkPendingPurchases();
        checkPurchases = false;
    }
}

void AppEventHandler::OnDestroy() {
    RemoveBillingHandlers();
    if (instance == this) instance = nullptr;
}

bool AppEventHandler::IsPlayerGameCenterAuthenticated() { return GameData::LoadPlayerConnected(); }

void AppEventHandler::OnMediationLoaded(OrvaneMediation::AdTypes adType) {
    engine::Log::Debug("{}OnLoad {}", kLogPrefix, AdTypeName(adType));
    if (adType == OrvaneMediation::AdTypes::BANNER && FirstTime(firstBannerLoaded)) {
        OrvaneMediation::ShowBannerWithZone("banner-whole-game");
        haveToChangeCameras = true;
    } else if (adType == OrvaneMediation::AdTypes::INTERSTITIAL && FirstTime(firstAdLoaded)) {
        OrvaneMediation::ShowInterstitialWithZone("enter-game");
    }
}

void AppEventHandler::OnError(const std::string& description, OrvaneMediation::AdTypes type,
                              const std::string& zoneId) {
    engine::Log::Debug("{}{} OnError {}Ad Type {}", kLogPrefix, zoneId, description, AdTypeName(type));
}

void AppEventHandler::OnClick(OrvaneMediation::AdTypes adType, const std::string& provider,
                              const std::string& zoneId) {
    LogAdEvent(zoneId, "OnClick", provider, adType);
}

void AppEventHandler::OnClose(OrvaneMediation::AdTypes adType, const std::string& provider,
                              const std::string& zoneId) {
    LogAdEvent(zoneId, "OnClose", provider, adType);
    closeOVMAd = true;
}

void AppEventHandler::OnShow(OrvaneMediation::AdTypes adType, const std::string& provider,
                             const std::string& zoneId) {
    LogAdEvent(zoneId, "OnShow", provider, adType);
    anuncio = false;
    if (adType == OrvaneMediation::AdTypes::BANNER) return;
    isShowingAd = true;
    showOVMAdSound = true;
}

void AppEventHandler::OnReward(OrvaneMediation::AdTypes adType, const std::string& provider,
                               const std::string& zoneId) {
    LogAdEvent(zoneId, "OnReward", provider, adType);
    rewardedShow = true;
}

bool AppEventHandler::FirstTimeNewVersion() {
    const std::string stored = GameData::LoadBundleVersion();
    return !stored.empty() && stored != AppEventHandlerData::Instance()->BundleVersion();
}

void AppEventHandler::UpdateToNewVersion() { GameData::SaveBundleVersion(AppEventHandlerData::Instance()->BundleVersion()); }

void AppEventHandler::CheckLoaded(engine::LoadContext& ctx) const {
    const bool hex = std::all_of(AppId.begin(), AppId.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (AppId.size() == kAppIdDigits && hex) return;
    ctx.field += ".AppId";
    ctx.Fail("the mediation application id is 24 hexadecimal digits, got \"" + AppId + "\"");
}

BV_REFLECT(AppEventHandler, engine::Behaviour, BV_FIELD(AppEventHandler, AppId))
