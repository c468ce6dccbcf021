/*
 * Simulates a store whose requests are answered by posted events. Connect has to succeed before
 * products can be retrieved, bought or consumed, and RetrieveProductDetails has to succeed before
 * the query methods show details or ownership. Owned purchases live both in the database and in
 * owned_; a change goes to the database first and reaches owned_ only if that worked, so the two
 * stay equal. Each request first passes Survives, which can end the process at a chosen point or
 * leave the request unanswered.
 */
#include "engine/platform/services/StoreBilling.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/services/ServicesDatabase.h"
#include "engine/platform/services/ServicesEvent.h"
#include "engine/platform/services/ServicesEventChannel.h"

namespace engine {

namespace {

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The nested braces make a JSON object with one key, such as {"response":0}, to which callers add
// further fields.
nlohmann::json Response(BillingResponse response) { return {{"response", static_cast<int>(response)}}; }

void KillProcess(StoreKillPoint point) {
    Log::Warn("store: --store-kill-at {}: killing the process", StoreKillPointName(point));
    // SIGKILL cannot be caught and runs no exit handlers, so buffered log lines would be lost
    // without this flush.
    spdlog::default_logger()->flush();
    ::kill(::getpid(), SIGKILL);
}

// One hook shared by all StoreBilling objects. While it is empty, reaching the kill point really
// kills the process.
StoreBilling::KillHook& Hook() {
    static StoreBilling::KillHook hook;
    return hook;
}

std::int64_t UnixMilliseconds() { return (Clock::UtcNowTicks() - Clock::UnixEpochTicks) / Clock::TicksPerMillisecond; }

}  // namespace

// Purchases from earlier runs are loaded here. The failure count is read from catalog_ because the
// catalog parameter has already been moved from.
StoreBilling::StoreBilling(StoreCatalog catalog, ServicesDatabase& database, ServicesEventChannel& events,
                           StoreOutcome outcome)
    : catalog_(std::move(catalog)),
      database_(database),
      events_(events),
      outcome_(std::move(outcome)),
      owned_(database.Purchases()),
      setupFailuresLeft_(catalog_.setupFailures()) {}

void StoreBilling::SetKillHookForTests(KillHook hook) { Hook() = std::move(hook); }

// Passing None never triggers a kill, but still refuses the request if one has happened. That
// matters with a test hook, where the process lives on: killed_ stays set, so every later request
// that asks here is dropped without an event, and the hook runs only once per object.
bool StoreBilling::Survives(StoreKillPoint point) {
    if (!killed_ && point != StoreKillPoint::None && point == killAt_) {
        killed_ = true;
        if (Hook()) {
            Hook()(point);
        } else {
            KillProcess(point);
        }
    }
    if (killed_) Log::Debug("store: killed, the request goes unanswered");
    return !killed_;
}

void StoreBilling::AddProduct(std::string_view productId) {
    if (!Contains(registered_, productId)) registered_.emplace_back(productId);
}

void StoreBilling::Connect() {
    if (!Survives(StoreKillPoint::None)) return;
    // With two setup failures configured, the first two calls answer BillingUnavailable and the
    // third connects. The count then stays at zero, so further calls succeed too.
    connected_ = setupFailuresLeft_ == 0;
    if (!connected_) --setupFailuresLeft_;
    events_.Post(ServicesEvent::BillingSetupFinished,
                 Response(connected_ ? BillingResponse::Ok : BillingResponse::BillingUnavailable).dump());
}

void StoreBilling::RetrieveProductDetails() {
    if (!Survives(StoreKillPoint::None)) return;
    if (connected_) {
        // The list is rebuilt from the registered ids, so products added since the last call
        // appear now. When not connected, the earlier list and storeLoaded_ stay as they were.
        detailed_.clear();
        for (const std::string& id : registered_) {
            if (catalog_.Find(id)) {
                detailed_.push_back(id);
            } else {
                Log::Warn("store: no product '{}' on sale, no details for it", id);
            }
        }
        // Set even when no registered product was found, since this flag also reveals owned
        // purchases.
        storeLoaded_ = true;
    }
    events_.Post(ServicesEvent::RetrieveProductFinished,
                 Response(connected_ ? BillingResponse::Ok : BillingResponse::BillingUnavailable).dump());
}

void StoreBilling::BuyProduct(std::string_view productId) {
    if (!Survives(StoreKillPoint::None)) return;
    BillingResponse response = PurchaseResponse(productId);
    StorePurchase purchase{std::string(productId), "", ""};
    if (response == BillingResponse::Ok) {
        purchase = MakePurchase(productId);
        if (database_.AddPurchase(purchase)) {
            owned_.push_back(purchase);
            // The kill comes after the purchase is stored and before its event is posted, so the
            // next run finds an owned product whose purchase was never reported. A refused
            // purchase does not reach this point.
            if (!Survives(StoreKillPoint::Purchase)) return;
        } else {
            // The purchase could not be stored, so the event must not carry a receipt for it; only
            // the product id remains.
            response = BillingResponse::Error;
            purchase.originalJson.clear();
            purchase.signature.clear();
        }
    }
    Log::Info("store: purchase of '{}': response {}", productId, static_cast<int>(response));
    nlohmann::json payload = Response(response);
    payload["productId"] = purchase.productId;
    payload["originalJson"] = purchase.originalJson;
    payload["signature"] = purchase.signature;
    events_.Post(ServicesEvent::ProductPurchased, payload.dump());
}

void StoreBilling::Consume(std::string_view productId) {
    // Here the kill comes before anything is removed, so the product is still owned on the next
    // run.
    if (!Survives(StoreKillPoint::Consume)) return;
    BillingResponse response = ConsumeResponse(productId);
    if (response == BillingResponse::Ok) {
        if (database_.RemovePurchase(productId)) {
            std::erase_if(owned_, [&](const StorePurchase& p) { return p.productId == productId; });
        } else {
            response = BillingResponse::Error;
        }
    }
    Log::Info("store: consumption of '{}': response {}", productId, static_cast<int>(response));
    nlohmann::json payload = Response(response);
    payload["productId"] = productId;
    events_.Post(ServicesEvent::ProductConsumed, payload.dump());
}

// Reports false until product details have been retrieved once, even for a product stored by an
// earlier run. Owns() answers without that condition and serves the purchase and consume checks.
bool StoreBilling::IsProductPurchased(std::string_view productId) const { return storeLoaded_ && Owns(productId); }

const ProductDetails* StoreBilling::FindProduct(std::string_view productId) const {
    // A product in the catalogue stays hidden until it has been registered and then covered by a
    // successful retrieval.
    return Contains(detailed_, productId) ? catalog_.Find(productId) : nullptr;
}

std::vector<StorePurchase> StoreBilling::LoadedInventory() const {
    return storeLoaded_ ? owned_ : std::vector<StorePurchase>{};
}

bool StoreBilling::Owns(std::string_view productId) const {
    return std::any_of(owned_.begin(), owned_.end(), [&](const StorePurchase& p) { return p.productId == productId; });
}

// The order of the checks decides which answer wins. A missing connection beats a forced outcome,
// and a forced outcome skips the catalogue and ownership checks.
BillingResponse StoreBilling::PurchaseResponse(std::string_view productId) const {
    if (!connected_) return BillingResponse::BillingUnavailable;
    if (outcome_.isForced()) return outcome_.response();
    if (!catalog_.Find(productId)) return BillingResponse::ItemUnavailable;
    if (Owns(productId)) return BillingResponse::ItemAlreadyOwned;
    return BillingResponse::Ok;
}

// Forced outcomes are not consulted here; they affect purchases only.
BillingResponse StoreBilling::ConsumeResponse(std::string_view productId) const {
    if (!connected_) return BillingResponse::BillingUnavailable;
    if (!Owns(productId)) return BillingResponse::ItemNotOwned;
    return BillingResponse::Ok;
}

StorePurchase StoreBilling::MakePurchase(std::string_view productId) {
    const std::int64_t time = UnixMilliseconds();
    // At time 1700000000000 with the counter reaching 1, the order is "SIM.1700000000000.1" and
    // its token "token.SIM.1700000000000.1". The counter keeps two purchases in the same
    // millisecond apart.
    const std::string orderId = "SIM." + std::to_string(time) + "." + std::to_string(++ordersThisRun_);
    const nlohmann::json json = {{"orderId", orderId},     {"packageName", catalog_.packageName()},
                                 {"productId", productId}, {"purchaseTime", time},
                                 {"purchaseState", 0},     {"purchaseToken", "token." + orderId}};
    // Nothing checks signatures on this platform; it only has to travel with the purchase.
    return {std::string(productId), json.dump(), "simulated:" + orderId};
}

}  // namespace engine
