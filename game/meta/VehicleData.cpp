/*
 * Ties one vehicle's catalogue entry to its saved data and its model. Init sets up ownership and
 * then loads the three upgrade levels saved under the vehicle's index; unlock and refund pass the
 * same kOwnership table, so they act on the same saved state. The model is made on first demand,
 * and vehicleInstance holds it for both Vehicle and InstantiateVehicleIf.
 */
#include "game/meta/VehicleData.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"

namespace Purchases {

BV_REFLECT_STRUCT(VehicleData, BV_PURCHASE_INFO_FIELDS(VehicleData), BV_FIELD(VehicleData, vehicleResourcesPath),
                  BV_FIELD(VehicleData, necessaryMaterialsOnCurvedShader), BV_FIELD(VehicleData, cameraNearer),
                  BV_FIELD(VehicleData, nitroMinLevel), BV_FIELD(VehicleData, shieldMinLevel),
                  BV_FIELD(VehicleData, scoreMultiplierMinLevel), BV_FIELD(VehicleData, nitroMaxLevel),
                  BV_FIELD(VehicleData, shieldMaxLevel), BV_FIELD(VehicleData, scoreMultiplierMaxLevel))

const PurchaseInfo::OwnershipKeys VehicleData::kOwnership{&GameData::SaveUnlockCar, &GameData::LoadUnlockCar,
                                                          "AllPlayers", "AllPlayersShop", "_Quimbs_"};

engine::GameObject* VehicleData::Vehicle() {
    if (!vehicleInstance) {
        engine::GameObject* model = engine::Instantiate(engine::Resources::LoadPrefab(vehicleResourcesPath));
        // A new model starts hidden, so calling Vehicle alone shows nothing; InstantiateVehicleIf
        // is what activates it.
        model->SetActive(false);
        vehicleInstance = model;
    }
    return vehicleInstance.get();
}

void VehicleData::InstantiateVehicleIf(bool conditionMatchces) {
    if (conditionMatchces) {
        Vehicle()->SetActive(true);
    } else if (vehicleInstance) {
        engine::Object::Destroy(vehicleInstance.get());
        // Cleared so that the next Vehicle call makes a new model instead of returning the
        // destroyed one.
        vehicleInstance = nullptr;
    }
}

// With limits 1 and 5, level 0 becomes 1, 7 becomes 5 and 3 stays.
int VehicleData::encloseCurrentLevel(int currentLevel, int minLevel, int maxLevel) {
    if (currentLevel < minLevel) return minLevel;
    if (currentLevel > maxLevel) return maxLevel;
    return currentLevel;
}

void VehicleData::Init(int index) {
    InitOwnership(index, kOwnership);
    // Must come before the loads below, which read back the levels it corrects. On other launches
    // the saved levels are taken as they are.
    if (AppEventHandler::FirstTimeNewVersion() || GameData::IsFirstLoad()) ClampSavedLevels(index);
    nitroLevel = GameData::LoadNitroLevel(index);
    shieldLevel = GameData::LoadShieldLevel(index);
    scoreMultiplierLevel = GameData::LoadMultScoreLevel(index);
}

void VehicleData::ClampSavedLevels(int index) const {
    // Rewrites the saved value itself: a nitro level saved as 8 under a maximum of 6 is stored
    // again as 6.
    GameData::SaveNitroLevel(encloseCurrentLevel(GameData::LoadNitroLevel(index), nitroMinLevel, nitroMaxLevel), index);
    GameData::SaveShieldLevel(encloseCurrentLevel(GameData::LoadShieldLevel(index), shieldMinLevel, shieldMaxLevel),
                              index);
    GameData::SaveMultScoreLevel(
        encloseCurrentLevel(GameData::LoadMultScoreLevel(index), scoreMultiplierMinLevel, scoreMultiplierMaxLevel),
        index);
}

void VehicleData::unlock(int index, bool saveGameData, bool logAnalytics) {
    UnlockOwnership(index, saveGameData, logAnalytics, kOwnership);
}

void VehicleData::refund(int index) { RefundOwnership(index, kOwnership); }

}  // namespace Purchases
