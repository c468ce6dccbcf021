#pragma once

#include <string>

#include "game/meta/CurrencyType.h"
#include "game/meta/ShopInfo.h"

namespace Purchases {

// What every vehicle and skin entry of the catalogue shares: its price, its shop look and
// whether it is owned. The saved keys that prove ownership are the kind's own ("Player_" + i
// for vehicles, "Skin_" + i for skins), written by its unlock and refund.
class PurchaseInfo {
public:
    std::string id;
    std::string productId;
    float price = 0.0f;
    CurrencyType currency = CurrencyType::Coin;
    std::string achievementId;
    ::Purchases::ShopInfo shopInfo;
    std::string name;
    std::string priceText;
    bool isUnLocked = false;

    PurchaseInfo() = default;
    PurchaseInfo(const PurchaseInfo&) = default;
    PurchaseInfo& operator=(const PurchaseInfo&) = default;
    virtual ~PurchaseInfo() = default;

    const std::string& Id() const { return id; }
    const std::string& ProductId() const { return productId; }
    float Price() const { return price; }
    CurrencyType Currency() const { return currency; }
    const std::string& AchievementId() const { return achievementId; }
    ::Purchases::ShopInfo& ShopInfo() { return shopInfo; }
    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }
    bool IsUnlocked() const { return isUnLocked; }
    // "BUY" until a price text was set.
    std::string PriceText() const { return priceText.empty() ? "BUY" : priceText; }

    // Ownership (and, for vehicles, the upgrade levels) from the saved data.
    virtual void Init(int index) = 0;
    // Persists ownership when asked and sends the purchase analytics when asked.
    virtual void unlock(int index, bool saveGameData, bool logAnalytics) = 0;
    // Persists the loss of ownership.
    virtual void refund(int index) = 0;

    void Unlock(int index, bool saveGameData, bool logAnalytics);
    void Refund(int index);
    // A game-currency price as its number; a store price as the store's text, or "BUY" when
    // asked for the default or while the store has not sent it.
    void SetPriceText(bool useDefaultStringForRealMoneyPurchases);

protected:
    // Where a kind keeps its ownership: the saved per-index key, the two unlock-all pack keys
    // that also prove it, and the word its purchase analytics name it by.
    struct OwnershipKeys {
        void (*save)(bool owned, int index);
        bool (*load)(int index);
        const char* allKey;
        const char* allShopKey;
        const char* analyticsWord;
    };
    // Entry 0 is the free default: always saved as owned.
    void InitOwnership(int index, const OwnershipKeys& keys);
    void UnlockOwnership(int index, bool saveGameData, bool logAnalytics, const OwnershipKeys& keys) const;
    static void RefundOwnership(int index, const OwnershipKeys& keys);
};

const char* CurrencyName(CurrencyType currency);

}  // namespace Purchases

// The fields every catalogue entry reads from data, declared on the entry's own type.
#define BV_PURCHASE_INFO_FIELDS(Type)                                                                        \
    ::Purchases::InheritedField<Type>("id", &::Purchases::PurchaseInfo::id),                                 \
        ::Purchases::InheritedField<Type>("productId", &::Purchases::PurchaseInfo::productId),               \
        ::Purchases::InheritedField<Type>("price", &::Purchases::PurchaseInfo::price),                       \
        ::Purchases::InheritedField<Type>("currency", &::Purchases::PurchaseInfo::currency),                 \
        ::Purchases::InheritedField<Type>("achievementId", &::Purchases::PurchaseInfo::achievementId),       \
        ::Purchases::InheritedField<Type>("shopInfo", &::Purchases::PurchaseInfo::shopInfo)

namespace Purchases {

template <class Entry, class M>
auto InheritedField(const char* name, M PurchaseInfo::*member) {
    return engine::MakeField<Entry>(name, static_cast<M Entry::*>(member));
}

}  // namespace Purchases
