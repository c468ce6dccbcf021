/*
 * Tells what the player has unlocked, buys vehicles and skins, and applies the chosen one. BuyCar
 * and BuySkin follow the same path: pay through BuyProduct, unlock the entry, then call a select
 * method that stores the index, saves it and updates the look. In-game currency settles within the
 * call, while real money only starts a payment and leaves the entry locked for now. carIndex and
 * skinIndex are shared with GetPlayer and GetSkin, so they should change through the select
 * methods.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/track_contents/SettingMaterial.h"

namespace {

// An index outside the list, such as -1 from a failed lookup, answers false instead of reading
// past it.
template <class Entry>
bool IsUnlockedAt(const std::vector<Entry>& entries, int index) {
    return index >= 0 && index < static_cast<int>(entries.size()) && entries[static_cast<std::size_t>(index)].IsUnlocked();
}

// An empty list counts as all unlocked, because std::all_of is true for it. With skipRealMoney
// set, a locked entry sold for real money does not spoil the result.
template <class Entry>
bool AllUnlocked(const std::vector<Entry>& entries, bool skipRealMoney) {
    return std::all_of(entries.begin(), entries.end(), [skipRealMoney](const Entry& entry) {
        return entry.IsUnlocked() || (skipRealMoney && entry.Currency() == Purchases::CurrencyType::RealMoney);
    });
}

void PlaySound(std::string_view name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

}  // namespace

bool ShopCharacter::IsPlayerUnlocked(int index) const { return IsUnlockedAt(purchasesManager->Vehicles(), index); }
bool ShopCharacter::IsSkinUnlocked(int index) const { return IsUnlockedAt(purchasesManager->Characters(), index); }
bool ShopCharacter::AllPlayersUnlocked() const { return AllUnlocked(purchasesManager->Vehicles(), false); }
bool ShopCharacter::AllSkinsUnlocked() const { return AllUnlocked(purchasesManager->Characters(), false); }
// False exactly when DrawBoxCar has a car it can return, which is why the prize roll asks this
// first.
bool ShopCharacter::AllNonRealMoneyPlayerUnlocked() const { return AllUnlocked(purchasesManager->Vehicles(), true); }
bool ShopCharacter::AllNonRealMoneySkinsUnlocked() const { return AllUnlocked(purchasesManager->Characters(), true); }

// True when either pack is owned, or when the offer's first vehicle is already unlocked by
// whatever route.
bool ShopCharacter::IsStarterPackUnlocked() const {
    // Asked every frame by the offer's count-down: the ids are made once.
    static const std::string offerId = "com.tq.marrowfen.starterpackoffer";
    static const std::string starterId = "com.tq.marrowfen.starterpack";
    const Purchases::Pack* offer = purchasesManager->GetPackWithId(offerId);
    const Purchases::Pack* starter = purchasesManager->GetPackWithId(starterId);
    if ((offer && offer->IsOwned()) || (starter && starter->IsOwned())) return true;
    if (!offer || offer->vehicleIds.empty()) return false;
    return IsPlayerUnlocked(purchasesManager->GetVehicleIndex(offer->vehicleIds.front()));
}

void ShopCharacter::BuyCar(int index) {
    auto& vehicles = purchasesManager->Vehicles();
    if (index < 0 || index >= static_cast<int>(vehicles.size())) {
        engine::Log::Error("ShopCharacter: no vehicle {} to buy", index);
        return;
    }
    Purchases::VehicleData& entry = vehicles[static_cast<std::size_t>(index)];
    if (!entry.IsUnlocked()) {
        // A real-money vehicle answers WaitingForUserPayment, so this call neither unlocks nor
        // selects it. A refused payment ends the same way.
        if (BuyProduct(entry.productId, entry.currency, entry.price, "Quimbs_" + entry.id, "Cars") !=
            InGamePurchaseState::Purchased)
            return;
        PlaySound("BuyClick");
        purchasesManager->UnlockVehicle(index, true, true);
    }
    SelectCar(index);
}

void ShopCharacter::BuySkin(int index) {
    auto& skins = purchasesManager->Characters();
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        engine::Log::Error("ShopCharacter: no skin {} to buy", index);
        return;
    }
    Purchases::CharacterData& entry = skins[static_cast<std::size_t>(index)];
    if (!entry.IsUnlocked()) {
        if (BuyProduct(entry.productId, entry.currency, entry.price, "Skin_" + entry.id, "Skins") !=
            InGamePurchaseState::Purchased)
            return;
        PlaySound("BuyClick");
        purchasesManager->UnlockCharacter(index, true, true);
    }
    SelectSkin(index);
}

ShopCharacter::InGamePurchaseState ShopCharacter::BuyProduct(const std::string& productId,
                                                             Purchases::CurrencyType currencyType, float price,
                                                             const std::string& purchaseId,
                                                             const std::string& purchaseAffiliation) {
    if (currencyType == Purchases::CurrencyType::RealMoney) return StartRealMoneyPurchase(productId);
    // In-game prices are charged as whole numbers, and the cast drops any fraction: 99.9 would
    // charge 99.
    return TryToBuyWithGameCurrency(currencyType, static_cast<int>(price), purchaseId, purchaseAffiliation)
               ? InGamePurchaseState::Purchased
               : InGamePurchaseState::Failed;
}

ShopCharacter::InGamePurchaseState ShopCharacter::StartRealMoneyPurchase(const std::string& productId) {
    startInAppPurchase(productId);
    return InGamePurchaseState::WaitingForUserPayment;
}

void ShopCharacter::startInAppPurchase(const std::string& productId) {
    // Raised before the bridge is called, so code run by that call already sees a purchase in
    // progress.
    buying = true;
    Orvane::Bridge::buyProduct(productId);
}

void ShopCharacter::SelectCar(int index) {
    const int vehicles = static_cast<int>(purchasesManager->Vehicles().size());
    // A bad index leaves carIndex and its saved value as they were, which keeps GetPlayer's lookup
    // in range.
    if (index < 0 || index >= vehicles) {
        engine::Log::Error("ShopCharacter: vehicle {} is not in the catalogue of {} vehicles; the selection stays {}",
                           index, vehicles, carIndex);
        return;
    }
    carIndex = index;
    GameData::SaveSelectPlayer(carIndex);
    // The previous vehicle's curved-road materials go before the new one loads its own.
    if (SettingMaterial* look = SettingMaterial::Instance()) look->UnloadTemporalMaterials();
    InitSelectedCar(carIndex);
}

void ShopCharacter::SelectSkin(int index) {
    const int skins = static_cast<int>(purchasesManager->Characters().size());
    if (index < 0 || index >= skins) {
        engine::Log::Error("ShopCharacter: skin {} is not in the catalogue of {} skins; the selection stays {}", index,
                           skins, skinIndex);
        return;
    }
    // Stored and saved before the texture is set, so the choice holds even when there is no
    // material to show it.
    skinIndex = index;
    GameData::SaveSelectSkin(skinIndex);
    InitSelectedSkin(skinIndex);
}

void ShopCharacter::InitSelectedCar(int index) {
    MainMenuSceneController* menu = MainMenuSceneController::Instance();
    // With no main menu there is no scene to show the vehicle in; SelectCar has saved the choice
    // by then.
    if (index < 0 || index >= static_cast<int>(purchasesManager->Vehicles().size()) || !menu) return;
    menu->InitVehicle(index);
    menu->TurnSelectedVehicleLightsOn();
}

void ShopCharacter::InitSelectedSkin(int index) {
    if (index < 0 || index >= static_cast<int>(purchasesManager->Characters().size()) || !skinsMaterial) return;
    // The texture goes on one shared material, so whatever is drawn with that material changes
    // with it.
    skinsMaterial->SetTexture("_MainTex", purchasesManager->Characters()[static_cast<std::size_t>(index)].Skin());
}

engine::GameObject* ShopCharacter::GetPlayer() {
    // carIndex must already be a valid position in the catalogue; an empty catalogue has none.
    // GetSkin needs the same of skinIndex.
    return purchasesManager->Vehicles()[static_cast<std::size_t>(carIndex)].Vehicle();
}

std::shared_ptr<engine::Texture> ShopCharacter::GetSkin() {
    return purchasesManager->Characters()[static_cast<std::size_t>(skinIndex)].Skin();
}
