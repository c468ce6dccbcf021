/*
 * Holds what vehicle and skin entries have in common: the owned flag in memory, its saved proof
 * and the price text. Unlock and Refund set the flag first and then call the kind's own virtual
 * step; the protected helpers do the saving through the keys that the kind hands them.
 */
#include "game/meta/PurchaseInfo.h"

#include "game/core/NumberFormat.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"

namespace Purchases {

const char* CurrencyName(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::Coin: return "Coin";
        case CurrencyType::Buck: return "Buck";
        case CurrencyType::RealMoney: return "RealMoney";
    }
    return "Coin";
}

void PurchaseInfo::Unlock(int index, bool saveGameData, bool logAnalytics) {
    isUnLocked = true;
    unlock(index, saveGameData, logAnalytics);
}

void PurchaseInfo::Refund(int index) {
    isUnLocked = false;
    refund(index);
}

void PurchaseInfo::SetPriceText(bool useDefaultStringForRealMoneyPurchases) {
    if (currency != CurrencyType::RealMoney)
        priceText = NumberFormat::Plain(price);
    else
        priceText = useDefaultStringForRealMoneyPurchases ? "BUY" : Orvane::Bridge::getProductLocalizedPrice(productId);
}

void PurchaseInfo::InitOwnership(int index, const OwnershipKeys& keys) {
    if (index == 0) {
        keys.save(true, index);
        GameData::SaveToDisk();
    }
    // This overwrites the flag and does not look at packs that merely list the entry, so
    // Pack::InitUnlock has to run after it to add those.
    isUnLocked = keys.load(index) || GameData::IsPackUnlocked(keys.allKey) || GameData::IsPackUnlocked(keys.allShopKey);
}

void PurchaseInfo::UnlockOwnership(int index, bool saveGameData, bool logAnalytics, const OwnershipKeys& keys) const {
    if (saveGameData) {
        keys.save(true, index);
        GameData::SaveToDisk();
    }
    // The event counts entries from one: index 2 is sent as "pur_3" followed by the kind's word
    // and the id.
    if (logAnalytics && currency != CurrencyType::RealMoney)
        Orvane::Bridge::logEventGoogleAnalytics("pur_" + std::to_string(index + 1) + keys.analyticsWord + id,
                                                NumberFormat::Plain(price), CurrencyName(currency));
}

void PurchaseInfo::RefundOwnership(int index, const OwnershipKeys& keys) {
    keys.save(false, index);
    GameData::SaveToDisk();
}

}  // namespace Purchases
