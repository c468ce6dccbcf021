/*
 * When disabled, asks every vehicle and then every character skin to drop its shop model; the
 * catalogue instance must still exist at that point.
 */
#include "game/meta/DestroyShopModelsOnDisable.h"

#include "game/meta/PurchasesManager.h"

void DestroyShopModelsOnDisable::OnDisable() {
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    for (Purchases::VehicleData& vehicle : catalogue.Vehicles()) vehicle.ShopInfo().DestroyModelIfInstantiated();
    for (Purchases::CharacterData& skin : catalogue.Characters()) skin.ShopInfo().DestroyModelIfInstantiated();
}

BV_REFLECT(DestroyShopModelsOnDisable, engine::Behaviour)
