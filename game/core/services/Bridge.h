#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/services/AchievementInfo.h"
#include "game/core/services/ProductTemplate.h"
#include "game/core/services/TransactionResult.h"

namespace Orvane {

// The game's only door to the native services plug-in: store billing, the games service,
// the device services, and analytics (which send nothing on this platform). Requests go
// out at once; results come back on the main thread, on a later frame, as the events
// below, for the plug-in events that addEventListener subscribed. While no plug-in lives
// every request is dropped (a debug line) and every query answers as before the store or
// the service loaded. Main thread only.
class Bridge {
public:
    Bridge() = delete;

    // The plug-in events addEventListener takes.
    static constexpr std::string_view GameCenterPlayerAuthenticated = "GAME_CENTER_PLAYER_AUTHENTICATED";
    static constexpr std::string_view GameCenterLeaderboardScoreLoaded = "GAME_CENTER_LEADERBOARD_SCORE_LOADED";
    static constexpr std::string_view PlayerDisconnected = "PLAYER_DISCONNECTED";
    static constexpr std::string_view BillingSetupFinished = "ON_BILLING_SETUP_FINISHED";
    static constexpr std::string_view RetrieveProductFinished = "ON_RETRIEVE_PRODUC_FINISHED";
    static constexpr std::string_view ProductConsumed = "ON_PRODUCT_CONSUMED";
    static constexpr std::string_view ProductPurchased = "ON_PRODUCT_PURCHASED";
    static constexpr std::string_view PackageInstalled = "PACKAGE_INSTALLED";
    // Recognised and ignored.
    static constexpr std::string_view LocalNotificationReceived = "LOCAL_NOTIFICATION_RECEIVED";
    static constexpr std::string_view AchievementsLoaded = "GAME_CENTER_ACHIEVEMENTS_LOADED";

    // The error texts that purchase and consume results carry, by billing response code.
    static constexpr std::string_view BillingResponseResultUserCanceled = "BILLING_RESPONSE_RESULT_USER_CANCELED";
    static constexpr std::string_view BillingHelperUserCancelled = "BILLINGHELPERR_USER_CANCELLED";
    static constexpr std::string_view BillingResponseResultBillingUnavailable =
        "BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE";
    static constexpr std::string_view BillingResponseResultItemAlreadyOwned =
        "BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED";
    static constexpr std::string_view BillingResponseResultItemUnavailable = "BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE";
    static constexpr std::string_view BillingResponseResultDeveloperError = "BILLING_RESPONSE_RESULT_DEVELOPER_ERROR";
    static constexpr std::string_view BillingResponseResultError = "BILLING_RESPONSE_RESULT_ERROR";
    static constexpr std::string_view BillingResponseResultItemNotOwned = "BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED";
    static constexpr std::string_view NoError = "";
    static constexpr std::string_view ValidationFailed = "VALIDATION_FAILED";

    // (state, always empty; product id; error text; success) of each purchase result.
    static engine::Event<const std::string&, const std::string&, const std::string&, bool> OnTransactionComplete;
    // Takes the place of OnTransactionComplete for a purchase subscription made while this
    // event had a handler.
    static engine::Event<const TransactionResult&> OnGenericTransactionComplete;
    static engine::Event<bool> OnBillingConnected;
    static engine::Event<bool> OnRetrieveProductFinished;
    // (success, product id, error text) of each consume result.
    static engine::Event<bool, const std::string&, const std::string&> OnProductConsumed;
    static engine::Event<bool> OnGameCenterAuth;
    // (success, the player's all-time global score narrowed to its low 32 bits); nothing
    // when the leaderboard holds no score of the player.
    static engine::Event<bool, int> OnScoreLoaded;
    static engine::Event<> OnPlayerDisconnected;
    // (package name, installed).
    static engine::Event<const std::string&, bool> OnPackageInstalled;
    // Never raised on this platform.
    static engine::Event<const std::vector<AchievementInfo>&> OnAchievementsLoaded;

    // Passes the named plug-in event's results on to its event above. An event already
    // subscribed stays subscribed once, so one result is never raised twice. A store
    // set-up or product-details result that succeeded ends its subscription: the next one
    // reaches nobody until the name is subscribed again. A failed one keeps it, so the
    // next try can still succeed (prices would otherwise read "BUY" until a restart).
    // Other names do nothing.
    static void addEventListener(std::string_view id);
    static void removeEventListener(std::string_view eventID);

    // Games service. Connecting logs "Bridge.InitGameCenter".
    static void initGameCenterManager();
    static bool IsPlayerConnected();
    static void loadCurrentPlayerScore(const std::string& leaderboardId);
    // Note the order: score first.
    static void reportScore(std::int64_t score, const std::string& leaderboardId);
    static void showLeaderboard(const std::string& leaderboardId);
    static void UnlockAchievement(const std::string& id);

    // Store billing. Register every product before loadStore; the lookups answer from the
    // last successful product-details retrieval.
    static void addProduct(const std::string& packId);
    static void loadStore();
    static void RetrieveProducDetails();
    static void buyProduct(const std::string& productId);
    static void Consume(const std::string& packId);
    static bool IsProductPurchased(const std::string& packId);
    // "BUY" while the product's details have not loaded.
    static std::string getProductLocalizedPrice(const std::string& productId);
    static std::optional<ProductTemplate> GetProductById(const std::string& productId);
    // The store's token of the owned purchase of a product: the one in the purchase result
    // being delivered right now, else the loaded inventory's; empty when there is none.
    static std::string GetPurchaseToken(const std::string& productId);
    static bool IsStoreLoaded();
    static bool IsConnected();
    // Nothing to restore or subscribe on this platform.
    static void restorePurchases() {}
    static void SubscribeInAppPurchases() {}

    // Device services. Addresses, mails and shares go to the system as one address, never
    // through a shell; only web and mail addresses open.
    static void CheckIsPackageInstalled(const std::string& packageId);
    static void openUrl(const std::string& url);
    // An empty body; note the order: subject first.
    static void sendMail(const std::string& subject, const std::string& email);
    static void startShareIntent(const std::string& caption, const std::string& message);

    // Analytics send nothing on this platform: each call writes one debug line, the event's
    // texts quoted after its prefix (`Analytics event: "Game" "Level1" "Start"`,
    // `Analytics screen: "LoadScreen"`), which is how a run's events are read back.
    static constexpr std::string_view AnalyticsEventLine = "Analytics event: ";
    static constexpr std::string_view AnalyticsScreenLine = "Analytics screen: ";
    static void logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                        const std::string& eventLabel,
                                        const std::vector<std::string>& extraCustomDimensions = {});
    static void logScreenGoogleAnalytics(const std::string& title,
                                         const std::vector<std::string>& extraCustomDimensions = {});

    static bool isiOSOrAndroid();
    // Whole seconds from 1970-01-01 00:00:00 UTC until now.
    static double secondsFromUnixStartUntillNow();

private:
    using PayloadHandler = void (*)(const std::string& payload);

    // Null for a name that subscribes nothing.
    static PayloadHandler HandlerFor(std::string_view eventName);
    // Chosen once per subscription, by whether a generic handler is there.
    static PayloadHandler PurchaseHandler();

    static void OnGameCenterAuthDelegate(const std::string& payload);
    static void OnScoreLoadedDelegate(const std::string& payload);
    static void OnPlayerDisconnectedDelegate(const std::string& payload);
    static void OnBillingConnectedDelegate(const std::string& payload);
    static void OnRetriveProductsFinishedDelegate(const std::string& payload);
    static void OnTransactionCompleteDelegate(const std::string& payload);
    static void OnGenericTransactionCompleteDelegate(const std::string& payload);
    static void OnProductConsumedDelegate(const std::string& payload);
    static void checkPackageInstalled(const std::string& payload);
};

}  // namespace Orvane
