/*
 * Turns ad plug-in reports into game actions in two stages. The callbacks may run on another
 * thread, so they record events in atomic flags, and AdsFrameStep takes those flags on the main
 * thread to move cameras, pay rewards, mute sound and start coroutines. A closed ad also arms
 * `anuncio` after a delay. OnApplicationFocus spends it to show one interstitial when the player
 * returns to the game, provided FocusRuleAllows agrees.
 */
#include "game/meta/AppEventHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIController.h"

// ChangeCameras divides the chosen height by the screen height, so these values are in the same
// unit as screenHeight.
float AppEventHandler::bannerHeightPhone = 150.0f;
float AppEventHandler::bannerHeightTablet = 90.0f;
float AppEventHandler::finalSize = 150.0f;

namespace {

constexpr const char* kLogPrefix = "OVMMEDIATIONCALLBACKS-->";
constexpr const char* kSaveMeZone = "save-me";
constexpr const char* kFreeBoxZone = "free-box";
constexpr double kTabletDiagonalInches = 6.5;
constexpr float kAdReadyDelay = 5.0f;
constexpr float kFocusGuardSeconds = 2.0f;
constexpr float kFreeBoxDelay = 0.1f;
constexpr float kPromotionDelay = 1.0f;

const char* AdTypeName(OrvaneMediation::AdTypes type) {
    switch (type) {
        case OrvaneMediation::AdTypes::BANNER: return "BANNER";
        case OrvaneMediation::AdTypes::INTERSTITIAL: return "INTERSTITIAL";
        case OrvaneMediation::AdTypes::VIDEOREWARDED: return "VIDEOREWARDED";
    }
    // Reached when the plug-in passes a value outside the enum; the log line still gets a valid
    // string.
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

// An id that matches neither named zone becomes Other, which callReward pays in coins.
AppEventHandler::RewardZone ZoneOf(const std::string& zoneId) {
    if (zoneId == kSaveMeZone) return AppEventHandler::RewardZone::SaveMe;
    if (zoneId == kFreeBoxZone) return AppEventHandler::RewardZone::FreeBox;
    return AppEventHandler::RewardZone::Other;
}

bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

}  // namespace

// ---- callbacks: any thread; they log and set flags only ----

void AppEventHandler::OnMediationLoaded(OrvaneMediation::AdTypes adType) {
    engine::Log::Debug("{}OnLoad {}", kLogPrefix, AdTypeName(adType));
    if (adType != OrvaneMediation::AdTypes::BANNER && adType != OrvaneMediation::AdTypes::INTERSTITIAL) return;
    // The no-ads purchase promises no ads at all, the first banner and interstitial included.
    if (GameData::LoadNoAds()) return;
    // The type is tested first, so an interstitial load never uses up the banner's one-time flag,
    // and the other way round.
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
    // A save-me video that failed counts like one closed early: the frame step lets the offer's
    // count-down go on.
    if (type == OrvaneMediation::AdTypes::VIDEOREWARDED && zoneId == kSaveMeZone) saveMeVideoUnrewarded = true;
}

void AppEventHandler::OnClick(OrvaneMediation::AdTypes adType, const std::string& provider,
                              const std::string& zoneId) {
    LogAdEvent(zoneId, "OnClick", provider, adType);
}

void AppEventHandler::OnClose(OrvaneMediation::AdTypes adType, const std::string& provider,
                              const std::string& zoneId) {
    LogAdEvent(zoneId, "OnClose", provider, adType);
    // The exchange comes before the zone test, so every rewarded video that closes resets
    // videoRewarded for the next one. After OnReward it returns true and nothing is flagged;
    // without a reward, a save-me close marks the video as unrewarded.
    if (adType == OrvaneMediation::AdTypes::VIDEOREWARDED && !videoRewarded.exchange(false) && zoneId == kSaveMeZone)
        saveMeVideoUnrewarded = true;
    closeOVMAd = true;
}

void AppEventHandler::OnShow(OrvaneMediation::AdTypes adType, const std::string& provider,
                             const std::string& zoneId) {
    LogAdEvent(zoneId, "OnShow", provider, adType);
    // Placed before the banner return, so any ad on screen, a banner included, disarms the return
    // interstitial.
    anuncio = false;
    if (adType == OrvaneMediation::AdTypes::BANNER) return;
    videoRewarded = false;
    // Stays set after the ad closes until OnApplicationFocus takes it, which is how the focus that
    // returns from an ad is told apart from a real return to the game.
    isShowingAd = true;
    showOVMAdSound = true;
}

void AppEventHandler::OnReward(OrvaneMediation::AdTypes adType, const std::string& provider,
                               const std::string& zoneId) {
    LogAdEvent(zoneId, "OnReward", provider, adType);
    videoRewarded = true;
    // The zone must be stored before rewardedShow is raised; otherwise the frame step could see
    // the flag and pay by an older zone.
    rewardZone = ZoneOf(zoneId);
    rewardedShow = true;
}

// ---- the frame step, main thread ----

void AppEventHandler::AdsFrameStep() {
    // Each flag is read and cleared in one exchange, so a report that arrives during this step is
    // kept for the next frame instead of being lost.
    if (haveToChangeCameras.exchange(false)) ChangeCameras(lastBannerRect);
    if (rewardedShow.exchange(false)) callReward();
    if (saveMeVideoUnrewarded.exchange(false)) {
        // The shop paused the offer's count-down for the video; without a reward it goes on.
        const GUIController* gui = GUIController::Instance();
        GameController* run = GameController::Instance();
        if (gui && gui->IsPanelSaveMe() && run) run->ResumeSaveMeCountDown();
    }
    // Show is handled before close. If an ad opened and closed between two frames, the sounds are
    // paused and then resumed, and the game does not stay silent.
    if (showOVMAdSound.exchange(false)) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PauseAllSounds();
        if (GUIController* gui = GUIController::Instance(); gui && OnAndroid()) gui->DisableMailBtt();
    }
    if (closeOVMAd.exchange(false)) AdClosedStep();
    AccumulateIdleTime();
}

void AppEventHandler::AdClosedStep() {
    StartCoroutine(AdReadyLater());
    if (SoundManager* sound = SoundManager::Instance()) sound->ResumeAllSounds();
    if (OnAndroid()) StartCoroutine(EnableMailNextFrame());
}

// `anuncio` turns true five seconds after the close, so a focus change right after an ad cannot
// bring up another one.
engine::Task AppEventHandler::AdReadyLater() {
    co_await engine::WaitForSeconds{kAdReadyDelay};
    engine::Log::Debug("TOLV ADSBECOME--->Anuncio a TRUE (AdPrepared)");
    anuncio = true;
}

// The mail button may have been disabled earlier in this same frame step, so it is enabled one
// frame later. The controller is looked up after the wait because it may have gone by then.
engine::Task AppEventHandler::EnableMailNextFrame() {
    co_await engine::NextFrame{};
    if (GUIController* gui = GUIController::Instance()) gui->EnableMailBtt();
}

// Counts time only on a mobile build, with the track loaded, LoadTutorial false, no race running
// and the home panel open with no reward, news or rating panel up.
void AppEventHandler::AccumulateIdleTime() {
    const PatternSystem* track = PatternSystem::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    const GUIController* gui = GUIController::Instance();
    if (!isiOSorAndroid || !track || !track->GetLoadingComplete() || GameData::LoadTutorial()) return;
    if (!race || race->isPlaying || !gui || !gui->IsPanelIni()) return;
    if (gui->IsPanelReward() || gui->IsPanelNews() || gui->IsPanelRateMe()) return;
    totalTime += engine::Time::deltaTime();
}

void AppEventHandler::ChangeCameras(const glm::vec4& bannerRect) {
    const float height = bannerRect.w;
    engine::Log::Debug("Banner height: {}", height);
    // The banner's height as a fraction of the screen: 150 on a screen 1500 high gives 0.1, where
    // the cameras' view then starts.
    const float y = height / static_cast<float>(engine::Application::screenHeight());
    engine::Log::Debug("New y-axis height of cameras: {}", y);
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera->gameObject()->tag == BLACK_CAMERA_TAG) continue;
        camera->SetRect({0.0f, y, 1.0f, 1.0f});
    }
}

// Pixels divided by density give inches. 1200 by 1920 at 300 dpi is 4 by 6.4, a diagonal of about
// 7.5, so a tablet; 1080 by 1920 at 480 dpi is about 4.6, so a phone.
bool AppEventHandler::isTablet() {
    const double dpi = engine::Application::screenDpi();
    if (!std::isfinite(dpi) || dpi <= 0.0) return false;
    const double width = engine::Application::screenWidth() / dpi;
    const double height = engine::Application::screenHeight() / dpi;
    return std::sqrt(width * width + height * height) >= kTabletDiagonalInches;
}

// Taking the zone with an exchange leaves None behind, so one reward is not paid twice. Save-me
// and free-box return from inside the switch, while Other and None leave it and reach the coin
// payment below.
void AppEventHandler::callReward() {
    rewardedShow = false;
    switch (rewardZone.exchange(RewardZone::None)) {
        case RewardZone::SaveMe: {
            // Paid only while its offer is open; a late reward buys nothing else.
            const GUIController* gui = GUIController::Instance();
            if (!gui || !gui->IsPanelSaveMe()) return;
            engine::Log::Debug("OVMMEDIATION-->IsPanelSaveMe");
            if (GUICallbacks* callbacks = GUICallbacks::Instance()) callbacks->OnGPSaveMeVideoComplete();
            return;
        }
        case RewardZone::FreeBox:
            engine::Log::Debug("OVMMEDIATION-->IsPanelIni");
            StartCoroutine(FreeBoxLater());
            return;
        case RewardZone::Other:
        case RewardZone::None:
            break;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->AddCoins(shop->freeCoins, "FreeCoins");
}

// The shop is looked up after the short wait, so if it has gone by then no box is opened.
engine::Task AppEventHandler::FreeBoxLater() {
    co_await engine::WaitForSeconds{kFreeBoxDelay};
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->UseFreeBox();
}

// ---- the return interstitial ----

bool AppEventHandler::FocusRuleAllows(bool focus) const {
    // Answers whether this focus change may lead to an interstitial. It only reads state, so a
    // refusal leaves the ad flags as they were.
    const PatternSystem* track = PatternSystem::Instance();
    const ShopCharacter* shop = ShopCharacter::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    if (!track || !track->GetLoadingComplete() || GameData::LoadTutorial() || !race) return false;
    const float buyingEnd = shop ? shop->buyingEnd : 0.0f;
    // A store dialog also takes the focus away, so a purchase blocks the ad while it runs and for
    // two seconds after: with buyingEnd at 100, time 101.5 is refused and 102.5 passes. With no
    // shop the end counts as 0, which refuses the first two seconds of engine time.
    if ((shop && shop->buying) || engine::Time::time() - buyingEnd <= kFocusGuardSeconds) return false;
    const GUIController* gui = GUIController::Instance();
    const MainMenuSceneController* menu = MainMenuSceneController::Instance();
    const bool busy = race->isPlaying || (menu && menu->IsAnimation()) || (gui && gui->PlayerIsOnPremiunScreen());
    if (!busy) return focus;
    // Of the busy states, only a paused race that is not already resuming lets the ad through. A
    // menu animation or the premium screen outside a race gives false.
    return race->isPlaying && race->pause && !(gui && gui->IsResuming()) && focus;
}

void AppEventHandler::OnApplicationFocus(bool focus) {
    if (!FocusRuleAllows(focus)) return;
    if (isShowingAd.exchange(false)) return;  // the focus came back from a full-screen ad
    // Taking the flag here means a second focus change during the promotion's delay starts no
    // second coroutine.
    if (!anuncio.exchange(false)) return;
    engine::Log::Debug("TOLV ADSBECOME--->if anuncio true become active now");
    isAppDidBecomeActive = true;
    totalTime = 0.0f;
    StartCoroutine(DelayedPromotion(kPromotionDelay));
}

// Waits the given seconds, then for as long as the GUI is missing or the news panel is open, so
// the ad does not cover the news.
engine::Task AppEventHandler::DelayedPromotion(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    co_await engine::WaitWhile{[] {
        const GUIController* gui = GUIController::Instance();
        return !gui || gui->IsPanelNews();
    }};
    ShowPromotion();
}

// The tutorial and no-ads tests run here, after the delay, because either may have changed since
// the focus returned.
void AppEventHandler::ShowPromotion() {
    if (!isiOSorAndroid || GameData::LoadTutorial() || GameData::LoadNoAds()) return;
    anuncio = false;
    const std::string zone = isAppDidBecomeActive ? "application-did-become-active" : "main-menu";
    OrvaneMediation::ShowInterstitialWithZone(zone);
    Orvane::Bridge::logEventGoogleAnalytics("Ads", "Show Static", zone);
    // Cleared after the zone was chosen from it, so a later call that follows no focus return goes
    // out as "main-menu".
    isAppDidBecomeActive = false;
    totalTime = 0.0f;
}
