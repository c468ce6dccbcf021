/*
 * Connects the game to the platform's services plug-in: store, games service and device. Requests
 * go straight to the plug-in and are dropped when there is none. Results come back as text
 * payloads: addEventListener picks a static delegate for an event name and subscribes it, and the
 * delegate parses the payload and raises the matching typed event. Everything is static, so the
 * events, the listener table and the purchase being delivered are shared by the whole program. A
 * result is heard only if its event was subscribed before it arrived.
 */
#include "game/core/services/Bridge.h"

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "game/core/services/BridgePayload.h"

namespace Orvane {

// These events are static and outlive any plug-in, so the game's handlers stay registered when a
// plug-in goes, while the subscriptions in the listener table expire with it.
engine::Event<const std::string&, const std::string&, const std::string&, bool> Bridge::OnTransactionComplete;
engine::Event<const TransactionResult&> Bridge::OnGenericTransactionComplete;
engine::Event<bool> Bridge::OnBillingConnected;
engine::Event<bool> Bridge::OnRetrieveProductFinished;
engine::Event<bool, const std::string&, const std::string&> Bridge::OnProductConsumed;
engine::Event<bool> Bridge::OnGameCenterAuth;
engine::Event<bool, int> Bridge::OnScoreLoaded;
engine::Event<> Bridge::OnPlayerDisconnected;
engine::Event<const std::string&, bool> Bridge::OnPackageInstalled;
engine::Event<const std::vector<AchievementInfo>&> Bridge::OnAchievementsLoaded;

namespace {

// The plug-in during one request; null, with a debug line, while none lives.
engine::ServicesPlugin* Plugin(std::string_view request) {
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    if (!plugin) engine::Log::Debug("Bridge: {} dropped: no services plug-in", request);
    return plugin;
}

// ---- the plug-in's subscriptions ----

// One event the bridge subscribed. The plug-in owns it through the handler, so it lives
// exactly as long as the subscription, and expires with the plug-in itself.
struct Listener {
    engine::ServicesPlugin* plugin = nullptr;
    // 0 until Subscribe has answered; Attach takes a 0 after that as no subscription.
    engine::ServicesPlugin::Token token = 0;
    void (*handler)(const std::string& payload) = nullptr;
};

// Keyed by event name, with at most one listener each. The pointers are weak so that the table
// does not keep a listener alive after its plug-in; the transparent comparison allows lookups by
// string_view.
std::map<std::string, std::weak_ptr<Listener>, std::less<>>& Listeners() {
    static std::map<std::string, std::weak_ptr<Listener>, std::less<>> listeners;
    return listeners;
}

std::shared_ptr<Listener> LiveListener(std::string_view eventName) {
    auto& listeners = Listeners();
    const auto it = listeners.find(eventName);
    if (it == listeners.end()) return nullptr;
    std::shared_ptr<Listener> live = it->second.lock();
    // Dropping the expired entry makes the name free, so addEventListener can subscribe it to a
    // new plug-in.
    if (!live) listeners.erase(it);  // its plug-in has gone
    return live;
}

void Attach(std::string_view eventName, void (*handler)(const std::string& payload)) {
    engine::ServicesPlugin* plugin = Plugin(eventName);
    if (!plugin) return;
    // The handler captures this pointer and so becomes the listener's lasting owner; the local one
    // ends with this function.
    auto listener = std::make_shared<Listener>(Listener{plugin, 0, handler});
    listener->token =
        plugin->Subscribe(eventName, [listener](const std::string& payload) { listener->handler(payload); });
    // Only a subscription that was accepted is recorded; otherwise a later addEventListener may
    // try again.
    if (listener->token != 0) Listeners()[std::string(eventName)] = listener;
}

void Detach(std::string_view eventName) {
    // This strong reference keeps the listener alive through Unsubscribe, which may destroy the
    // handler that owns it, while its plug-in and token are still being read.
    const std::shared_ptr<Listener> listener = LiveListener(eventName);
    if (!listener) return;
    // The find cannot miss, because LiveListener has just returned this entry. It is removed
    // before Unsubscribe, so the table no longer lists the event during that call.
    Listeners().erase(Listeners().find(eventName));
    listener->plugin->Unsubscribe(listener->token);
}

// The error text that a result of this billing response code carries.
std::string ErrorText(int responseCode) {
    static constexpr std::array<std::pair<int, std::string_view>, 8> kTexts{{
        {1, Bridge::BillingResponseResultUserCanceled},
        {3, Bridge::BillingResponseResultBillingUnavailable},
        {4, Bridge::BillingResponseResultItemUnavailable},
        {5, Bridge::BillingResponseResultDeveloperError},
        {6, Bridge::BillingResponseResultError},
        {7, Bridge::BillingResponseResultItemAlreadyOwned},
        {8, Bridge::BillingResponseResultItemNotOwned},
        {-1005, Bridge::BillingHelperUserCancelled},
    }};
    // Code 7 gives the already-owned text. Code 0 and codes outside the table, such as 2, give
    // NoError, so success must be judged by the flag sent along and not by this text.
    for (const auto& [code, text] : kTexts)
        if (code == responseCode) return std::string(text);
    return std::string(Bridge::NoError);
}

// The low 32 bits, as the games service's 32-bit score.
int Low32Bits(std::int64_t score) { return static_cast<int>(static_cast<std::uint32_t>(score)); }

}  // namespace

// ---- subscriptions ----

void Bridge::addEventListener(std::string_view id) {
    // A second call for a live event does nothing, so each result is delivered once. It also keeps
    // the handler chosen first.
    if (LiveListener(id)) return;
    // A name without a handler is ignored without a log line.
    if (PayloadHandler handler = HandlerFor(id)) Attach(id, handler);
}

void Bridge::removeEventListener(std::string_view eventID) { Detach(eventID); }

Bridge::PayloadHandler Bridge::HandlerFor(std::string_view eventName) {
    // Purchases stand apart from the table because their handler depends on who is listening at
    // this moment.
    if (eventName == ProductPurchased) return PurchaseHandler();
    static constexpr std::array<std::pair<std::string_view, PayloadHandler>, 7> kHandlers{{
        {GameCenterPlayerAuthenticated, &OnGameCenterAuthDelegate},
        {GameCenterLeaderboardScoreLoaded, &OnScoreLoadedDelegate},
        {PlayerDisconnected, &OnPlayerDisconnectedDelegate},
        {BillingSetupFinished, &OnBillingConnectedDelegate},
        {RetrieveProductFinished, &OnRetriveProductsFinishedDelegate},
        {ProductConsumed, &OnProductConsumedDelegate},
        {PackageInstalled, &checkPackageInstalled},
    }};
    for (const auto& [name, handler] : kHandlers)
        if (name == eventName) return handler;
    return nullptr;
}

// The choice is made once, when the purchase event is subscribed. Handlers of
// OnGenericTransactionComplete must be added before that; one added later gets nothing until the
// event is removed and added again.
Bridge::PayloadHandler Bridge::PurchaseHandler() {
    if (!OnGenericTransactionComplete.empty()) {
        engine::Log::Info("OnTransaction Generic");
        return &OnGenericTransactionCompleteDelegate;
    }
    engine::Log::Info("OnTransaction Normal");
    return &OnTransactionCompleteDelegate;
}

// ---- results ----

void Bridge::OnGameCenterAuthDelegate(const std::string& payload) {
    OnGameCenterAuth.Raise(BridgePayload(payload).Flag("success"));
}

void Bridge::OnScoreLoadedDelegate(const std::string& payload) {
    const BridgePayload result(payload);
    // A result that names no leaderboard answers no request of the game.
    if (result.Text("leaderboardId").empty()) return;
    // Kept optional to tell a missing score from a score of 0: success without a score raises
    // (true, 0), a failure with score 120 raises (false, 120), and a failure without one raises
    // nothing.
    const std::optional<std::int64_t> score = result.Integer("score");
    const bool success = result.Flag("success");
    // A board that answered but holds no entry of the player has no score of the player yet:
    // raised as 0, so a best made before the first sign-in is still sent to an empty board.
    if (!score && !success) return;
    OnScoreLoaded.Raise(success, score ? Low32Bits(*score) : 0);
}

void Bridge::OnPlayerDisconnectedDelegate(const std::string&) { OnPlayerDisconnected.Raise(); }

namespace {

// A result that succeeded ends its subscription; a failed one keeps it, so the retry the
// hub makes on the failure can still be heard.
bool DetachOnSuccess(std::string_view eventName, const std::string& payload) {
    // Success is read first and the listener detached before the caller raises its event, so a
    // handler of that event can call addEventListener for the same name and get a fresh
    // subscription.
    const bool success = BridgePayload(payload).Succeeded();
    if (success) Detach(eventName);
    return success;
}

}  // namespace

void Bridge::OnBillingConnectedDelegate(const std::string& payload) {
    OnBillingConnected.Raise(DetachOnSuccess(BillingSetupFinished, payload));
}

void Bridge::OnRetriveProductsFinishedDelegate(const std::string& payload) {
    // After a success the next retrieval is heard only if the event is subscribed again.
    OnRetrieveProductFinished.Raise(DetachOnSuccess(RetrieveProductFinished, payload));
}

namespace {

// The purchase result whose event is being raised: its handlers ask for its token.
struct DeliveredPurchase {
    std::string productId;
    std::string token;
};
DeliveredPurchase& Delivering() {
    // Both strings are empty outside a delivery. GetPurchaseToken reads this while the handlers of
    // OnTransactionComplete run.
    static DeliveredPurchase delivering;
    return delivering;
}

std::string TokenOf(const std::string& originalJson) {
    // The token lies inside the purchase's own JSON, a document nested as text in the payload,
    // hence the second parse. Empty text is not parsed at all.
    return originalJson.empty() ? std::string() : BridgePayload(originalJson).Text("purchaseToken");
}

}  // namespace

void Bridge::OnTransactionCompleteDelegate(const std::string& payload) {
    const BridgePayload result(payload);
    const int code = result.ResponseCode();
    engine::Log::Info("OnTransaction Response: {}", code);
    const std::string productId = result.Text("productId");
    // Restored on the way out, so a handler that throws leaves no stale token behind.
    struct Scope {
        // Copied before the assignment below. If a handler causes another purchase result to be
        // delivered, the inner call puts this purchase back when it ends, and the remaining outer
        // handlers still find their token.
        DeliveredPurchase saved = Delivering();
        ~Scope() { Delivering() = saved; }
    } scope;
    // Only code 0 stores a token. For a failed purchase it stays empty and GetPurchaseToken turns
    // to the loaded inventory.
    Delivering() = {productId, code == 0 ? TokenOf(result.Text("originalJson")) : std::string()};
    OnTransactionComplete.Raise("", productId, ErrorText(code), code == 0);
}

void Bridge::OnGenericTransactionCompleteDelegate(const std::string& payload) {
    const BridgePayload result(payload);
    const int code = result.ResponseCode();
    // The result carries the purchase JSON and signature itself. Delivering is not set here, so
    // GetPurchaseToken called from such a handler searches the inventory.
    OnGenericTransactionComplete.Raise(TransactionResult(result.Text("productId"), code == 0, ErrorText(code),
                                                         result.Text("originalJson"), result.Text("signature")));
}

void Bridge::OnProductConsumedDelegate(const std::string& payload) {
    const BridgePayload result(payload);
    const int code = result.ResponseCode();
    // The order differs from OnTransactionComplete: the success flag comes first, then the product
    // and the error text.
    OnProductConsumed.Raise(code == 0, result.Text("productId"), ErrorText(code));
}

void Bridge::checkPackageInstalled(const std::string& payload) {
    const BridgePayload result(payload);
    // Without a package name the answer cannot be matched to a question, so it is dropped.
    if (!result.HasText("packageName")) return;
    OnPackageInstalled.Raise(result.Text("packageName"), result.Flag("installed"));
}

// ---- games service ----

void Bridge::initGameCenterManager() {
    engine::Log::Info("Bridge.InitGameCenter");
    if (engine::ServicesPlugin* plugin = Plugin("initGameCenterManager")) plugin->games().SignIn();
}

bool Bridge::IsPlayerConnected() {
    // Queries like this one ask for the plug-in directly instead of through Plugin, so they answer
    // false without logging a dropped request.
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    return plugin && plugin->games().isPlayerConnected();
}

// Nothing is returned here: a score reaches the game through OnScoreLoaded, and only while its
// event is subscribed.
void Bridge::loadCurrentPlayerScore(const std::string& leaderboardId) {
    if (engine::ServicesPlugin* plugin = Plugin("loadCurrentPlayerScore"))
        plugin->games().LoadCurrentPlayerScore(leaderboardId);
}

void Bridge::reportScore(std::int64_t score, const std::string& leaderboardId) {
    // Logged before the plug-in is looked up, so the line appears even for a report that is then
    // dropped. The score goes out in full 64 bits, though loaded scores are cut to 32.
    engine::Log::Debug("Bridge: reportScore {} to {}", score, leaderboardId);
    if (engine::ServicesPlugin* plugin = Plugin("reportScore")) plugin->games().ReportScore(score, leaderboardId);
}

void Bridge::showLeaderboard(const std::string& leaderboardId) {
    if (engine::ServicesPlugin* plugin = Plugin("showLeaderboard")) plugin->games().ShowLeaderboard(leaderboardId);
}

void Bridge::UnlockAchievement(const std::string& id) {
    engine::Log::Debug("Bridge: UnlockAchievement {}", id);
    if (engine::ServicesPlugin* plugin = Plugin("UnlockAchievement")) plugin->games().UnlockAchievement(id);
}

// ---- billing ----

void Bridge::addProduct(const std::string& packId) {
    if (engine::ServicesPlugin* plugin = Plugin("addProduct")) plugin->billing().AddProduct(packId);
}

void Bridge::loadStore() {
    // Only starts the connection; the outcome is raised through OnBillingConnected.
    if (engine::ServicesPlugin* plugin = Plugin("loadStore")) plugin->billing().Connect();
}

void Bridge::RetrieveProducDetails() {
    if (engine::ServicesPlugin* plugin = Plugin("RetrieveProducDetails")) plugin->billing().RetrieveProductDetails();
}

void Bridge::buyProduct(const std::string& productId) {
    if (engine::ServicesPlugin* plugin = Plugin("buyProduct")) plugin->billing().BuyProduct(productId);
}

void Bridge::Consume(const std::string& packId) {
    if (engine::ServicesPlugin* plugin = Plugin("Consume")) plugin->billing().Consume(packId);
}

std::string Bridge::GetPurchaseToken(const std::string& productId) {
    const DeliveredPurchase& delivering = Delivering();
    // The purchase being delivered is asked first, so a handler gets its token without relying on
    // the inventory. The product must match: while pack A is delivered, a question about pack B
    // goes on to the inventory.
    if (delivering.productId == productId && !delivering.token.empty()) return delivering.token;
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    if (!plugin) return {};
    for (const engine::StorePurchase& purchase : plugin->billing().LoadedInventory()) {
        // The first purchase of the product decides, even if its JSON yields no token. An empty
        // string therefore means either no purchase or no token.
        if (purchase.productId == productId) return TokenOf(purchase.originalJson);
    }
    return {};
}

bool Bridge::IsProductPurchased(const std::string& packId) {
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    return plugin && plugin->billing().IsProductPurchased(packId);
}

std::string Bridge::getProductLocalizedPrice(const std::string& productId) {
    const std::optional<ProductTemplate> product = GetProductById(productId);
    // The fallback is a label instead of a price, so the result is for display and must not be
    // parsed as an amount.
    return product ? product->LocalizedPrice : std::string("BUY");
}

std::optional<ProductTemplate> Bridge::GetProductById(const std::string& productId) {
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    // Without a plug-in Cast receives null, so that case is decided there and not here.
    return ProductTemplate::Cast(plugin ? plugin->billing().FindProduct(productId) : nullptr);
}

bool Bridge::IsStoreLoaded() {
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    return plugin && plugin->billing().isStoreLoaded();
}

bool Bridge::IsConnected() {
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    return plugin && plugin->billing().isConnected();
}

// ---- device services ----

void Bridge::CheckIsPackageInstalled(const std::string& packageId) {
    if (engine::ServicesPlugin* plugin = Plugin("CheckIsPackageInstalled"))
        plugin->device().CheckIsPackageInstalled(packageId);
}

void Bridge::openUrl(const std::string& url) {
    if (engine::ServicesPlugin* plugin = Plugin("openUrl")) plugin->device().OpenUrl(url);
}

void Bridge::sendMail(const std::string& subject, const std::string& email) {
    // The device call takes the address before the subject, the reverse of this method's order;
    // the body is left empty.
    if (engine::ServicesPlugin* plugin = Plugin("sendMail")) plugin->device().SendMail(email, subject, "");
}

void Bridge::startShareIntent(const std::string& caption, const std::string& message) {
    if (engine::ServicesPlugin* plugin = Plugin("startShareIntent")) plugin->device().Share(caption, message);
}

// ---- analytics and platform ----

void Bridge::logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                     const std::string& eventLabel, const std::vector<std::string>&) {
    // The event is only written to the debug log, and the list passed last is ignored.
    engine::Log::Debug("{}\"{}\" \"{}\" \"{}\"", AnalyticsEventLine, eventCategory, eventAction, eventLabel);
}

void Bridge::logScreenGoogleAnalytics(const std::string& title, const std::vector<std::string>&) {
    engine::Log::Debug("{}\"{}\"", AnalyticsScreenLine, title);
}

bool Bridge::isiOSOrAndroid() { return engine::Application::isMobilePlatform(); }

// As a double the count stays exact for whole seconds up to 2 to the power of 53.
double Bridge::secondsFromUnixStartUntillNow() { return static_cast<double>(engine::Clock::UnixSeconds()); }

}  // namespace Orvane
