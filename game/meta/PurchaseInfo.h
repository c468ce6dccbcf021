#pragma once

#include <string>

#include "game/meta/CurrencyType.h"

namespace Purchases {

// What every vehicle and skin entry of the catalogue shares. The ownership operations
// (Init, unlock, refund) join with the shop.
class PurchaseInfo {
public:
    std::string id;
    std::string productId;
    float price = 0.0f;
    CurrencyType currency = CurrencyType::Coin;
    std::string name;
    bool isUnLocked = false;

    const std::string& Id() const { return id; }
    const std::string& ProductId() const { return productId; }
    float Price() const { return price; }
    CurrencyType Currency() const { return currency; }
    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }
    bool IsUnlocked() const { return isUnLocked; }
};

}  // namespace Purchases
