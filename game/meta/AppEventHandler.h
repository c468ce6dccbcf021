#pragma once

#include <array>
#include <atomic>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "engine/data/Reflect.h"
#include "engine/platform/ApplicationListener.h"
#include "game/core/services/OrvaneMediationDelegate.h"

// The services hub: store billing, ads, the games service and the application's pause,
// resume and quit. Grown so far: the ad client's set-up with the hub as its delegate,
// the finished-race count and the ad bookkeeping the score-panel interstitial uses, and
// the games-service answers the run reads.
//
// The delegate callbacks come on the ad plug-in's thread: they log and set the atomic
// flags below and nothing else, so the hub's frame step can act on them on the main thread.
class AppEventHandlerData;

class AppEventHandler : public engine::Behaviour, public OrvaneMediationDelegate, public engine::ApplicationListener {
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
    // ---- end of ads ----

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

    // ---- Ads (AppEventHandlerAds.cpp) ----
    // Which rewarded video last paid out; the frame step pays by it.
    enum class RewardZone { None = 0, SaveMe = 1, FreeBox = 2, Other = 3 };
    static constexpr const char* BLACK_CAMERA_TAG = "BlackCamera";
    static float bannerHeightPhone;
    static float bannerHeightTablet;
    static float finalSize;
    std::atomic<bool> isAppDidBecomeActive{false};
    // x, y, width, height; only the height is used.
    glm::vec4 lastBannerRect{0.0f, 0.0f, 0.0f, 150.0f};
    std::atomic<RewardZone> rewardZone{RewardZone::None};
    // A save-me video ended without its reward (closed early or never shown).
    std::atomic<bool> saveMeVideoUnrewarded{false};
    std::atomic<bool> videoRewarded{false};  // the video on screen paid out

    // A screen diagonal of 6.5 inches or more; an unknown density counts as a phone.
    static bool isTablet();
    // Pays the last rewarded video by its zone.
    void callReward();
    // Gives every camera not tagged BLACK_CAMERA_TAG the strip above the banner.
    void ChangeCameras(const glm::vec4& bannerRect);
    void ShowPromotion();
    // The return interstitial's rule.
    void OnApplicationFocus(bool focus) override;

    void OnMediationLoaded(OrvaneMediation::AdTypes adType) override;
    void OnError(const std::string& description, OrvaneMediation::AdTypes type, const std::string& zoneId) override;
    void OnClick(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) override;

    // ---- Store billing (AppEventHandlerBilling.cpp) ----
    // A purchase is credited once per store token, and the token's record ("Credited_" +
    // token) is flushed with the credit, so neither a replayed result nor a restart after
    // a kill credits it again, and a kill before the flush leaves it to the next start.
    using TransactionCompleteEventHandler = engine::Event<bool>;
    static constexpr const char* DoubleCoinsId = "com.tq.marrowfen.doublecoins";
    static constexpr const char* NoAdsId = "com.tq.marrowfen.noads";
    static constexpr const char* PackShopCarsId = "com.tq.marrowfen.unlockall";
    static constexpr const char* PackCarsId = "com.tq.marrowfen.unlockalloffer";
    static constexpr const char* PackIniId = "com.tq.marrowfen.boostpackoffer";
    static constexpr const char* PackStarterId = "com.tq.marrowfen.starterpackoffer";
    static constexpr const char* PackStarterShopId = "com.tq.marrowfen.starterpack";
    static constexpr const char* PackBoostId = "com.tq.marrowfen.boostpack";
    // The saved key that says a purchase token has been credited.
    static std::string CreditedKey(const std::string& token) { return "Credited_" + token; }

    static const AppEventHandlerData* appData;
    // Registration and the store's connect, details and pending-purchase chain ran in this process.
    static bool listnersAddedBilling;
    bool isiOSorAndroid = false;
    bool checkPurchases = false;
    // Raised once per purchase outcome: true once credited, false when it failed.
    TransactionCompleteEventHandler OnTransactionFinished;
    // Raised with every OnTransactionFinished(true).
    engine::Event<> OnPlayerMadeAPurchase;

    void InitBilling();
    void OnBillingConnected(bool isSuccess);
    void OnRetriveProductsFinised(bool isSuccess);
    void OnTransactionComplete(const std::string& state, const std::string& productIdentifier,
                               const std::string& error, bool isSuccess);
    void OnProductConsumed(bool isSuccess, const std::string& productIdentifier, const std::string& error);
    // The credit of a bought product; false when no catalogue entry and no fixed id names it.
    bool OnProcessingPurchasedProduct(const std::string& packId);
    // The credit of a consumable pack (store pack, coin or buck pack) matching packId.
    static void OnProcessingConsumeProduct(const std::string& packId);
    // Reconciles saved ownership with the store's inventory, once the details arrived.
    void checkPendingPurchases();
    // The failure dialog closed.
    void OnCompleteMessage(bool result);
    // ---- end of store billing ----

    // ---- Games service and application lifecycle (AppEventHandlerLifecycle.cpp) ----
    using ApplicationDidBecameActive = engine::Event<>;
    // Automatic sign-in attempts allowed while "PlayerConnected" is not set.
    int maxConnectionAttemps = 3;
    // Raised each time the application is resumed.
    ApplicationDidBecameActive OnApplicationDidBecameActive;

    // Subscribes the games-service events and asks for the automatic sign-in.
    void InitAndroid();
    // Any result counts as signed in: the saved flag keeps automatic sign-in on.
    void OnGameCenterAuth(bool resultIsSucceeded);
    // Leaves the saved best and the service's best equal, whichever was higher.
    void OnScoreLoaded(bool resultIsSucceeded, int loadedScore);
    void OnPlayerDisconnected();
    void OnQuitDialogComplete(bool result);
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // ---- end of games service and lifecycle ----

    void Awake() override;
    void Start() override;
    // The frame step: acts on what the plug-ins reported since the last frame.
    void Update() override;
    void OnDestroy() override;
    // The plug-in refuses any other application id, so the game must not start with one.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    // ---- Store billing (AppEventHandlerBilling.cpp) ----
    enum class Credit { Credited, AlreadyCredited, UnknownProduct };
    // Credits a purchase unless its token is recorded: the record, the credit and the
    // cleared purchase flag in one flush.
    Credit CreditOnce(const std::string& productId, const std::string& token);
    // A product the store consumes after its credit.
    static bool IsConsumable(const std::string& productId);
    // A failed purchase or consumption: the save-me purchase is abandoned, at once or when
    // the failure dialog closes.
    void OnStoreFailure(const std::string& error);
    void EndPurchase();
    void ReconcileVehiclesAndSkins();
    void ReconcilePacks();
    void RemoveBillingHandlers();
    // ---- end of store billing ----

    // ---- Games service and application lifecycle (AppEventHandlerLifecycle.cpp) ----
    // The start step: no-ads owners sign in again; the first-time use ends after the tutorial.
    void StartGamesService();
    // The back key, on the frame it is released.
    void BackKeyStep();
    void RemoveGamesServiceHandlers();
    // ---- end of games service and lifecycle ----

    // ---- Ads (AppEventHandlerAds.cpp) ----
    // Frame-step steps 1 to 5.
    void AdsFrameStep();
    void AdClosedStep();
    void AccumulateIdleTime();
    bool FocusRuleAllows(bool focus) const;
    engine::Task DelayedPromotion(float seconds);
    engine::Task AdReadyLater();
    engine::Task EnableMailNextFrame();
    engine::Task FreeBoxLater();
    // ---- end of ads ----
};
