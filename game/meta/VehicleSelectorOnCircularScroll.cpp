/*
 * Adapts the vehicles of PurchasesManager to a generic shop carousel. The overrides answer by
 * catalogue index, so EntryAt needs an index from 0 to EntryCount() - 1. Centring an entry stores
 * it and raises OnVehicleSelected; buying goes through ShopCharacter.
 */
#include "game/meta/VehicleSelectorOnCircularScroll.h"

#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"

// Data can reach the two actions by these strings, so renaming one breaks such bindings.
VehicleSelectorOnCircularScroll::VehicleSelectorOnCircularScroll() {
    RegisterMethod("BuyVehicle", [this] { BuyVehicle(); });
    RegisterMethod("SelectVehicle", [this] { SelectVehicle(); });
}

int VehicleSelectorOnCircularScroll::EntryCount() const {
    return static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
}

Purchases::PurchaseInfo& VehicleSelectorOnCircularScroll::EntryAt(int catalogueIndex) const {
    return Purchases::PurchasesManager::Instance()->Vehicles()[static_cast<std::size_t>(catalogueIndex)];
}

// Without a ShopCharacter no entry counts as selected.
bool VehicleSelectorOnCircularScroll::IsCurrentSelection(int catalogueIndex) const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    return shop && shop->GetSelectedCar() == catalogueIndex;
}

int VehicleSelectorOnCircularScroll::SavedSelection() const { return GameData::LoadSelectPlayer(); }

void VehicleSelectorOnCircularScroll::RefreshPrices() { Purchases::PurchasesManager::Instance()->LoadVehiclePrices(); }

engine::Event<>& VehicleSelectorOnCircularScroll::UnlockNotification() const {
    return Purchases::PurchasesManager::Instance()->OnVehicleUnlocked;
}

// The position is turned into the vehicle's Id and back into an index by GetVehicleIndex, and that
// result goes to BuyCar. Without a shop nothing is bought.
void VehicleSelectorOnCircularScroll::Purchase(int catalogueIndex) {
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    const int index = catalogue.GetVehicleIndex(catalogue.vehicles[static_cast<std::size_t>(catalogueIndex)].Id());
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->BuyCar(index);
}

// Stored before the event is raised, so a listener calling SelectedVehicle() already gets the new
// vehicle.
void VehicleSelectorOnCircularScroll::OnEntryCentred(int catalogueIndex) {
    selectedVehicle = &Purchases::PurchasesManager::Instance()->vehicles[static_cast<std::size_t>(catalogueIndex)];
    OnVehicleSelected.Raise(selectedVehicle);
}

BV_REFLECT(VehicleSelectorOnCircularScroll, ShopItemSelectorOnCircularScroll)
