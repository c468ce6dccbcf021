/*
 * Carries a store purchase from product registration to credited goods. InitBilling registers the
 * ids and starts the connection; its success requests the product details, and their arrival sets
 * checkPurchases. A live result enters through OnTransactionComplete, while checkPendingPurchases
 * compares what the store says is owned with the saved keys. Both credit consumables through
 * CreditOnce, whose saved token mark keeps a purchase with a token from paying twice, and both
 * consume only after crediting. A failed purchase also has to release the shop's buying flag and
 * the save-me wait.
 */
#include "game/meta/AppEventHandler.h"

#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsFlushScope.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"

using Orvane::Bridge;
using Purchases::CurrencyType;
using Purchases::Pack;
using Purchases::PurchasesManager;

const AppEventHandlerData* AppEventHandler::appData = nullptr;
// Shared by all instances, so a later handler adds its own result callbacks but doesn't register
// the products or load the store again.
bool AppEventHandler::listnersAddedBilling = false;

namespace {

struct FailureDialog {
    std::string_view error;
    const char* title;
    const char* message;
};

// A row here decides more than the text: a listed error keeps the save-me wait until its dialog is
// answered, an unlisted one ends the wait at once in OnStoreFailure. Four of the six errors share
// the same pair of texts.
constexpr FailureDialog kFailureDialogs[] = {
    {Bridge::BillingResponseResultBillingUnavailable, "TEXTOS/TEXTO_37", "TEXTOS/TEXTO_38"},
    {Bridge::BillingResponseResultItemAlreadyOwned, "TEXTOS/TEXTO_40", "TEXTOS/TEXTO_41"},
    {Bridge::BillingResponseResultItemUnavailable, "TEXTOS/TEXTO_35", "TEXTOS/TEXTO_36"},
    {Bridge::BillingResponseResultDeveloperError, "TEXTOS/TEXTO_35", "TEXTOS/TEXTO_36"},
    {Bridge::BillingResponseResultError, "TEXTOS/TEXTO_35", "TEXTOS/TEXTO_36"},
    {Bridge::BillingResponseResultItemNotOwned, "TEXTOS/TEXTO_35", "TEXTOS/TEXTO_36"},
};

// Exact match on the error string. The pointer leads into the constant table, so it stays valid;
// null means that no dialog belongs to this error.
const FailureDialog* DialogFor(const std::string& error) {
    for (const FailureDialog& dialog : kFailureDialogs) {
        if (dialog.error == error) return &dialog;
    }
    return nullptr;
}

std::string Text(const char* term) { return TranslationsManager::Instance()->GetTranslationWithFullId(term); }

void ClearBuying() {
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->buying = false;
}

void PlayBuySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
}

// An empty id counts as not purchased and never reaches the bridge, which lets the reconcile loops
// pass entries that have no product id.
bool IsPurchased(const std::string& id) { return !id.empty() && Bridge::IsProductPurchased(id); }

// A pack without a GameDataId has no saved key to read, so it is never taken for unlocked and
// ReconcilePacks neither restores nor refunds it.
bool PackKeySet(const Pack& pack) { return !pack.GameDataId().empty() && GameData::IsPackUnlocked(pack.GameDataId()); }

// The save-me purchase is given up: the save-me wait goes on without it.
void AbandonSaveMePurchase() {
    if (!GameData::LoadBuyingNutsFromSaveMe()) return;
    GameData::SaveBuyingNutsFromSaveMe(false);
    if (GameController* run = GameController::Instance()) run->ResetSaveMe();
}

// A bucks pack bought from the save-me offer while the car lies dead pays for the save-me.
void SaveMeWithBoughtBucks() {
    if (!GameData::LoadBuyingNutsFromSaveMe()) return;
    // Cleared before the run is looked at: if the run is over or the car is alive again, the bucks
    // are simply kept and a later bucks purchase doesn't trigger a save-me.
    GameData::SaveBuyingNutsFromSaveMe(false);
    const GameController* run = GameController::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    ShopCharacter* shop = ShopCharacter::Instance();
    if (run && run->IsPlaying() && race && race->life <= 0.0f && shop) shop->Invoke("DoSaveMe", 0.1f);
}

}  // namespace

// Must run for each handler instance, with RemoveBillingHandlers as its counterpart. Within the
// part that runs once, products are registered first, then the listeners, and loadStore comes
// last, so the store is loaded with the full product list and with someone listening for the
// connection.
void AppEventHandler::InitBilling() {
    // Each hub hears the purchase results while it lives; the store chain runs once per process.
    Bridge::OnTransactionComplete.Add(this, &AppEventHandler::OnTransactionComplete);
    Bridge::OnProductConsumed.Add(this, &AppEventHandler::OnProductConsumed);
    if (listnersAddedBilling) return;
    for (const char* id : {DoubleCoinsId, NoAdsId, PackShopCarsId, PackCarsId}) Bridge::addProduct(id);
    PurchasesManager* catalogue = PurchasesManager::Instance();
    // Only vehicles and skins priced in real money are store products; those with another currency
    // stay out even if they have an id. Packs are registered below without such a test.
    for (const auto& vehicle : catalogue->Vehicles()) {
        if (vehicle.Currency() == CurrencyType::RealMoney && !vehicle.ProductId().empty())
            Bridge::addProduct(vehicle.ProductId());
    }
    for (const auto& skin : catalogue->Characters()) {
        if (skin.Currency() == CurrencyType::RealMoney && !skin.ProductId().empty()) Bridge::addProduct(skin.ProductId());
    }
    for (auto* list : {&catalogue->Packs(), &catalogue->CoinPacks(), &catalogue->BuckPacks()}) {
        for (const Pack& pack : *list) Bridge::addProduct(pack.Id());
    }
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::addEventListener(Bridge::ProductConsumed);
    Bridge::addEventListener(Bridge::BillingSetupFinished);
    Bridge::OnBillingConnected.Add(this, &AppEventHandler::OnBillingConnected);
    Bridge::SubscribeInAppPurchases();
    Bridge::loadStore();
    listnersAddedBilling = true;
}

// The events hold this instance's pointer, so this has to run before the handler goes away. It
// covers all four subscriptions, including the two that normally remove themselves after their
// first call.
void AppEventHandler::RemoveBillingHandlers() {
    Bridge::OnTransactionComplete.Remove(this, &AppEventHandler::OnTransactionComplete);
    Bridge::OnProductConsumed.Remove(this, &AppEventHandler::OnProductConsumed);
    Bridge::OnBillingConnected.Remove(this, &AppEventHandler::OnBillingConnected);
    Bridge::OnRetrieveProductFinished.Remove(this, &AppEventHandler::OnRetriveProductsFinised);
}

// Handles one connection result and unsubscribes first, so a later reconnection doesn't request
// the details again. The result handler is added before the request, so that even an immediate
// answer is heard.
void AppEventHandler::OnBillingConnected(bool isSuccess) {
    Bridge::OnBillingConnected.Remove(this, &AppEventHandler::OnBillingConnected);
    if (!isSuccess) return;
    Bridge::addEventListener(Bridge::RetrieveProductFinished);
    Bridge::OnRetrieveProductFinished.Add(this, &AppEventHandler::OnRetriveProductsFinised);
    Bridge::RetrieveProducDetails();
}

// Success only raises checkPurchases; no goods are given or taken back here. After a failure the
// flag is left as it was, since without product details there is nothing reliable to compare the
// saved keys with.
void AppEventHandler::OnRetriveProductsFinised(bool isSuccess) {
    Bridge::OnRetrieveProductFinished.Remove(this, &AppEventHandler::OnRetriveProductsFinised);
    if (!isSuccess) {
        Dialog::Create(Text("TEXTOS/TEXTO_42"), Text("TEXTOS/TEXTO_43"));
        return;
    }
    checkPurchases = true;
}

// Stamps the end time for successes and failures alike, before the result is looked at. The buying
// flag is separate and is cleared by ClearBuying.
void AppEventHandler::EndPurchase() {
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->buyingEnd = engine::Time::time();
}

// Listeners of OnTransactionFinished hear false for a failure or an unknown product and true for a
// new credit. A replayed result raises nothing but still goes on to the consumption: if the game
// ended after a coin pack was credited and before it was consumed, the replay yields
// AlreadyCredited and the pack is consumed at last.
void AppEventHandler::OnTransactionComplete(const std::string&, const std::string& productIdentifier,
                                            const std::string& error, bool isSuccess) {
    EndPurchase();
    if (!isSuccess) {
        OnStoreFailure(error);
        ClearBuying();
        OnTransactionFinished.Raise(false);
        return;
    }
    switch (CreditOnce(productIdentifier, Bridge::GetPurchaseToken(productIdentifier))) {
        case Credit::UnknownProduct:
            engine::Log::Error("store: the purchase of '{}' names no product of the catalogue; nothing credited",
                               productIdentifier);
            ClearBuying();
            OnTransactionFinished.Raise(false);
            return;
        case Credit::Credited:
            PlayBuySound();
            OnTransactionFinished.Raise(true);
            OnPlayerMadeAPurchase.Raise();
            break;
        case Credit::AlreadyCredited:  // a replayed result: its outcome was told the first time
            break;
    }
    // Consuming comes after the credit on purpose. If the game ends between the two, the store
    // still reports the product as owned and the saved token stops a second credit; in the reverse
    // order the goods could be lost.
    if (IsConsumable(productIdentifier)) Bridge::Consume(productIdentifier);
}

void AppEventHandler::OnProductConsumed(bool isSuccess, const std::string& productIdentifier,
                                        const std::string& error) {
    // The credit came with the purchase; the consumption only lets the product be bought again.
    if (isSuccess) {
        engine::Log::Info("store: '{}' consumed", productIdentifier);
        return;
    }
    OnStoreFailure(error);
    ClearBuying();
}

// Ends the save-me wait on both paths, but at different times: with a dialog only when the player
// closes it, through OnCompleteMessage, otherwise immediately.
void AppEventHandler::OnStoreFailure(const std::string& error) {
    if (const FailureDialog* dialog = DialogFor(error)) {
        Dialog::Create(Text(dialog->title), Text(dialog->message));
        Dialog::GetInstance()->OnComplete.Add(this, &AppEventHandler::OnCompleteMessage);
        return;
    }
    // No dialog to wait for (a cancel, an unlisted error): the save-me wait must not freeze.
    AbandonSaveMePurchase();
}

// The answer is ignored, because the purchase has failed whichever button closed the dialog.
// Unsubscribing first keeps the handler from staying on the dialog for its next use.
void AppEventHandler::OnCompleteMessage(bool) {
    Dialog::GetInstance()->OnComplete.Remove(this, &AppEventHandler::OnCompleteMessage);
    AbandonSaveMePurchase();
}

// Pays for a purchase token at most once. For a token "abc" the first call reads 0, credits the
// product and stores 1; the next call reads 1, only releases the buying flag and returns
// AlreadyCredited. Live results and ReconcilePacks both go through here, so whichever comes first
// pays.
AppEventHandler::Credit AppEventHandler::CreditOnce(const std::string& productId, const std::string& token) {
    if (!token.empty() && engine::PlayerPrefs::GetInt(CreditedKey(token), 0) == 1) {
        engine::Log::Info("store: the purchase of '{}' was credited before; nothing more", productId);
        ClearBuying();
        return Credit::AlreadyCredited;
    }
    if (token.empty()) engine::Log::Warn("store: the purchase of '{}' carries no token", productId);
    const engine::PrefsFlushScope scope;
    if (!OnProcessingPurchasedProduct(productId)) return Credit::UnknownProduct;
    // Marked only after the product was found and credited. An unknown product returns earlier and
    // leaves its token unmarked, so it can still be credited once the catalogue knows the id.
    if (!token.empty()) engine::PlayerPrefs::SetInt(CreditedKey(token), 1);
    ClearBuying();
    engine::PlayerPrefs::Save();
    return Credit::Credited;
}

// General packs carry their own consumable flag, while coin and buck packs are consumable by being
// in their lists. A general pack without the flag doesn't end the search: the same id in one of
// the other two lists still gives true.
bool AppEventHandler::IsConsumable(const std::string& productId) {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    for (const Pack& pack : catalogue->Packs()) {
        if (pack.Id() == productId && pack.IsConsumable()) return true;
    }
    for (auto* list : {&catalogue->CoinPacks(), &catalogue->BuckPacks()}) {
        for (const Pack& pack : *list) {
            if (pack.Id() == productId) return true;
        }
    }
    return false;
}

// Looks the id up in a fixed order: vehicles, skins, consumables, other packs, then the two single
// products. The first vehicle or skin that matches ends the search. False means nothing matched
// and nothing was given, which CreditOnce reports as UnknownProduct.
bool AppEventHandler::OnProcessingPurchasedProduct(const std::string& packId) {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    ShopCharacter* shop = ShopCharacter::Instance();
    const int vehicle = [&] {
        const auto& vehicles = catalogue->Vehicles();
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            // Entries not sold in the store may have an empty product id, so without the empty
            // test an empty packId would unlock the first of them.
            if (!packId.empty() && vehicles[i].ProductId() == packId) return static_cast<int>(i);
        }
        return -1;
    }();
    if (vehicle >= 0) {
        catalogue->UnlockVehicle(vehicle, true, true);
        if (shop) shop->SelectCar(vehicle);
        ClearBuying();
        return true;
    }
    const auto& skins = catalogue->Characters();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (packId.empty() || skins[i].ProductId() != packId) continue;
        catalogue->UnlockCharacter(static_cast<int>(i), true, true);
        if (shop) shop->SelectSkin(static_cast<int>(i));
        ClearBuying();
        return true;
    }
    // The return matters: OnProcessingConsumeProduct also walks Packs(), so falling through to the
    // loop below would pay a consumable pack twice.
    if (IsConsumable(packId)) {
        OnProcessingConsumeProduct(packId);
        return true;
    }
    bool credited = false;
    for (Pack& pack : catalogue->Packs()) {
        if (pack.Id() != packId) continue;
        pack.OnPackBought(true);
        ClearBuying();
        credited = true;
    }
    if (packId == DoubleCoinsId) {
        catalogue->BuyCoinsx2();
        ClearBuying();
        credited = true;
    } else if (packId == NoAdsId) {
        catalogue->BuyNoAds();
        ClearBuying();
        credited = true;
    }
    return credited;
}

// Expects an id that IsConsumable has accepted, since it has no way to report a miss. The search
// goes on after a match in Packs(), so an id that is also a coin pack pays for both, but a coin
// match returns before the buck packs are reached.
void AppEventHandler::OnProcessingConsumeProduct(const std::string& packId) {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    for (Pack& pack : catalogue->Packs()) {
        if (pack.Id() != packId) continue;
        pack.OnPackBought(true);
        ClearBuying();
    }
    for (Pack& pack : catalogue->CoinPacks()) {
        if (pack.Id() != packId) continue;
        pack.OnPackBought(true);
        ClearBuying();
        return;
    }
    for (Pack& pack : catalogue->BuckPacks()) {
        if (pack.Id() != packId) continue;
        pack.OnPackBought(true);
        ClearBuying();
        // After OnPackBought, so the bucks are credited before the save-me that spends them is
        // started.
        SaveMeWithBoughtBucks();
        return;
    }
}

// Brings the saved keys in line with the store in both directions: owned there but not saved here
// is granted, saved here but not owned there is refunded, and agreement changes nothing. As "not
// owned" takes goods away, call it only once the product details have arrived, which is when
// checkPurchases is set.
void AppEventHandler::checkPendingPurchases() {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    const bool coinsx2 = IsPurchased(DoubleCoinsId);
    if (coinsx2 && !GameData::LoadCoinsx2()) catalogue->BuyCoinsx2();
    if (!coinsx2 && GameData::LoadCoinsx2()) catalogue->RefundCoinsx2();
    const bool noAds = IsPurchased(NoAdsId);
    if (noAds && !GameData::LoadNoAds()) catalogue->BuyNoAds();
    if (!noAds && GameData::LoadNoAds()) catalogue->RefundNoAds();
    ReconcileVehiclesAndSkins();
    ReconcilePacks();
}

// The box keys mark items that didn't come from the store. A real-money car that is unlocked but
// not owned in the store is refunded if its box key is clear and kept if it is set. Items with
// another currency are never refunded here.
void AppEventHandler::ReconcileVehiclesAndSkins() {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    const auto& vehicles = catalogue->Vehicles();
    for (std::size_t n = 0; n < vehicles.size(); ++n) {
        const int i = static_cast<int>(n);
        if (IsPurchased(vehicles[n].ProductId())) {
            // Saved, so the next recount of ownership from the keys keeps it.
            if (!GameData::LoadUnlockCar(i)) catalogue->UnlockVehicle(i, false, true);
        } else if (vehicles[n].Currency() == CurrencyType::RealMoney && GameData::LoadUnlockCar(i) &&
                   !GameData::LoadUnlockCarBox(i)) {
            catalogue->RefundVehicle(i);
        }
    }
    const auto& skins = catalogue->Characters();
    for (std::size_t n = 0; n < skins.size(); ++n) {
        const int i = static_cast<int>(n);
        if (IsPurchased(skins[n].ProductId())) {
            if (!GameData::LoadUnlockSkin(i)) catalogue->UnlockCharacter(i, false, true);
        } else if (skins[n].Currency() == CurrencyType::RealMoney && GameData::LoadUnlockSkin(i) &&
                   !GameData::LoadUnlockSkinBox(i)) {
            catalogue->RefundCharacter(i);
        }
    }
}

void AppEventHandler::ReconcilePacks() {
    PurchasesManager* catalogue = PurchasesManager::Instance();
    // A purchase never consumed (the game ended before) is credited now unless its token
    // says it was; consumed once, whichever lists name it.
    std::set<std::string> consumed;
    const auto creditAndConsume = [&](const std::string& id) {
        // One call to CreditOnce already pays every general pack with this id along with the coin
        // or buck pack. When the id turns up again in another list, insert reports a duplicate and
        // the second round is skipped.
        if (!consumed.insert(id).second) return;
        CreditOnce(id, Bridge::GetPurchaseToken(id));
        Bridge::Consume(id);
    };
    for (Pack& pack : catalogue->Packs()) {
        if (IsPurchased(pack.Id())) {
            if (pack.IsConsumable()) {
                creditAndConsume(pack.Id());
            } else if (!pack.GameDataId().empty() && !PackKeySet(pack)) {
                pack.OnPackRestored();
            }
        } else if (PackKeySet(pack)) {
            pack.OnRefund();
        }
    }
    for (auto* list : {&catalogue->CoinPacks(), &catalogue->BuckPacks()}) {
        for (const Pack& pack : *list) {
            if (IsPurchased(pack.Id())) creditAndConsume(pack.Id());
        }
    }
}
