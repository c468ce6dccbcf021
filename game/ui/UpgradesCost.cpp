/*
 * Fills in price tables entry by entry, pairing cars[i] with the catalogue's vehicle i by position
 * and not by id, so the two lists must keep the same order.
 */
#include "game/ui/UpgradesCost.h"

#include "engine/data/LoadContext.h"
#include "game/meta/PurchasesManager.h"

BV_REFLECT_STRUCT(UpgradesCost::CarCost, BV_FIELD(UpgradesCost::CarCost, analyticsId),
                  BV_FIELD(UpgradesCost::CarCost, nitroLevels), BV_FIELD(UpgradesCost::CarCost, shieldLevels),
                  BV_FIELD(UpgradesCost::CarCost, multiplierLevels))

namespace {

void FillIfEmpty(std::vector<ShopCharacter::ItemData>& table, const std::vector<ShopCharacter::ItemData>& generic) {
    if (table.empty()) table = generic;
}

}  // namespace

void UpgradesCost::Update() {
    const std::vector<Purchases::VehicleData>& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    // Stops at the shorter list: with 5 entries and 4 vehicles the fifth is left as loaded. A
    // table filled by an earlier pass is left alone.
    for (std::size_t i = 0; i < vehicles.size() && i < cars.size(); ++i) {
        CarCost& car = cars[i];
        if (car.analyticsId != vehicles[i].id) car.analyticsId = vehicles[i].id;
        FillIfEmpty(car.nitroLevels, genericNitroLevels);
        FillIfEmpty(car.shieldLevels, genericShieldLevels);
        FillIfEmpty(car.multiplierLevels, genericMultiplierLevels);
    }
}

void UpgradesCost::CheckLoaded(engine::LoadContext& ctx) const {
    std::unique_ptr<Purchases::PurchasesManager> catalogue;
    try {
        // Loads a catalogue of its own to count against, so the check does not go through
        // Instance(). Surplus entries pass; 3 entries for 4 vehicles fail.
        catalogue = Purchases::PurchasesManager::Load();
    } catch (const engine::DataError&) {
        return;  // the catalogue's own check names its fault
    }
    if (cars.size() >= catalogue->vehicles.size()) return;
    ctx.field += ".cars";
    ctx.Fail("lists " + std::to_string(cars.size()) + " vehicles, the catalogue " +
             std::to_string(catalogue->vehicles.size()));
}

BV_REFLECT(UpgradesCost, engine::Behaviour, BV_FIELD(UpgradesCost, cars), BV_FIELD(UpgradesCost, genericNitroLevels),
           BV_FIELD(UpgradesCost, genericShieldLevels), BV_FIELD(UpgradesCost, genericMultiplierLevels))
