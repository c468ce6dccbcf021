/*
 * Declares a carousel whose entries are vehicles: the base class drives it through the protected
 * overrides, while listeners follow the centred vehicle through OnVehicleSelected.
 */
#pragma once

#include "engine/data/Reflect.h"
#include "game/meta/ShopItemSelectorOnCircularScroll.h"

namespace Purchases {
class VehicleData;
}

// The garage's vehicle carousel adapter; the upgrade bars follow the centred vehicle.
class VehicleSelectorOnCircularScroll : public ShopItemSelectorOnCircularScroll {
    BV_COMPONENT(VehicleSelectorOnCircularScroll)
public:
    using VehicleSelectedEventHandler = engine::Event<Purchases::VehicleData*>;

    // Points at the catalogue's own element, not a copy, so it must not outlive that element. Null
    // until OnEntryCentred first runs.
    Purchases::VehicleData* selectedVehicle = nullptr;
    int selectedElementInShop = 0;
    VehicleSelectedEventHandler OnVehicleSelected;

    VehicleSelectorOnCircularScroll();

    Purchases::VehicleData* SelectedVehicle() const { return selectedVehicle; }
    // Public names for the inherited Buy and Select, registered as callable methods by the
    // constructor.
    void BuyVehicle() { Buy(); }
    void SelectVehicle() { Select(); }

protected:
    int EntryCount() const override;
    Purchases::PurchaseInfo& EntryAt(int catalogueIndex) const override;
    bool IsCurrentSelection(int catalogueIndex) const override;
    int SavedSelection() const override;
    void RefreshPrices() override;
    engine::Event<>& UnlockNotification() const override;
    void Purchase(int catalogueIndex) override;
    void OnEntryCentred(int catalogueIndex) override;
};
