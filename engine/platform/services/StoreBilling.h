#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/services/BillingResponse.h"
#include "engine/platform/services/ProductDetails.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/platform/services/StoreKillPoint.h"
#include "engine/platform/services/StoreOutcome.h"
#include "engine/platform/services/StorePurchase.h"

namespace engine {

class ServicesDatabase;
class ServicesEventChannel;

// The stand-in store's billing client. Each request answers with one event on a later
// frame (ServicesEventChannel), carrying a billing response code:
//   Connect                → ON_BILLING_SETUP_FINISHED   {"response"}
//   RetrieveProductDetails → ON_RETRIEVE_PRODUC_FINISHED {"response"}
//   BuyProduct             → ON_PRODUCT_PURCHASED        {"response", "productId", "originalJson", "signature"}
//   Consume                → ON_PRODUCT_CONSUMED         {"response", "productId"}
// Owned products live in the plug-in's database, so they outlast the process. The
// lookups answer from what the last successful retrieval loaded. Main thread only.
class StoreBilling {
public:
    StoreBilling(StoreCatalog catalog, ServicesDatabase& database, ServicesEventChannel& events, StoreOutcome outcome);

    // Products whose details a retrieval loads; registering one twice changes nothing.
    void AddProduct(std::string_view productId);
    // Fails (billing unavailable) as many times as the catalogue's setupFailures, then
    // connects.
    void Connect();
    // Needs the connection; loads the details of the registered products the store sells
    // and the owned purchases.
    void RetrieveProductDetails();
    // Needs the connection. A forced outcome answers every purchase; otherwise an unknown
    // product is unavailable, an owned one already owned, and anything else is bought.
    void BuyProduct(std::string_view productId);
    // Needs the connection; an unowned product is not owned.
    void Consume(std::string_view productId);

    bool isConnected() const { return connected_; }
    bool isStoreLoaded() const { return storeLoaded_; }
    // False before the first successful retrieval.
    bool IsProductPurchased(std::string_view productId) const;
    // Null unless the last retrieval loaded details for the product.
    const ProductDetails* FindProduct(std::string_view productId) const;
    // The owned purchases in the order bought; empty before the first retrieval.
    std::vector<StorePurchase> LoadedInventory() const;

    void SetOutcome(StoreOutcome outcome) { outcome_ = std::move(outcome); }
    // Arms the kill (StoreKillPoint); None disarms it.
    void SetKillPoint(StoreKillPoint point) { killAt_ = point; }

    // What the kill does: by default it flushes the log and sends the process SIGKILL.
    // Tests put their own here (null restores the default); once it returns, this store
    // acts as the dead process's would: it answers nothing more, and drops the request
    // that reached the kill point. Main thread only.
    using KillHook = std::function<void(StoreKillPoint)>;
    static void SetKillHookForTests(KillHook hook);
    bool killed() const { return killed_; }

private:
    bool Owns(std::string_view productId) const;
    // Whether the request may go on: false once killed, and after a kill at `point`.
    bool Survives(StoreKillPoint point);
    BillingResponse PurchaseResponse(std::string_view productId) const;
    BillingResponse ConsumeResponse(std::string_view productId) const;
    StorePurchase MakePurchase(std::string_view productId);

    StoreCatalog catalog_;
    ServicesDatabase& database_;
    ServicesEventChannel& events_;
    StoreOutcome outcome_;
    std::vector<std::string> registered_;
    std::vector<std::string> detailed_;  // registered and sold, as of the last retrieval
    std::vector<StorePurchase> owned_;   // mirrors the database
    int setupFailuresLeft_ = 0;
    int ordersThisRun_ = 0;
    bool connected_ = false;
    bool storeLoaded_ = false;
    StoreKillPoint killAt_ = StoreKillPoint::None;
    bool killed_ = false;
};

}  // namespace engine
