#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"
#include "game/meta/PurchaseInfo.h"

namespace engine {
class GameObject;
}

namespace Purchases {

// A vehicle of the catalogue: its model (made on first use), how the run treats it, and its
// three upgrade levels ("Nitro_" + i, "Shield_" + i, "MultScore_" + i).
class VehicleData : public PurchaseInfo {
    BV_STRUCT(VehicleData)
    std::string vehicleResourcesPath;  // prefab of the model used in the menu and the run
    std::vector<std::string> necessaryMaterialsOnCurvedShader;
    bool cameraNearer = false;
    int nitroMinLevel = 0;
    int shieldMinLevel = 0;
    int scoreMultiplierMinLevel = 0;
    int nitroLevel = 0;
    int shieldLevel = 0;
    int scoreMultiplierLevel = 0;
    int nitroMaxLevel = 10;
    int shieldMaxLevel = 10;
    int scoreMultiplierMaxLevel = 10;
    engine::Handle<engine::GameObject> vehicleInstance;

    bool CameraNearer() const { return cameraNearer; }
    const std::vector<std::string>& NecessaryMaterialsOnCurvedShader() const { return necessaryMaterialsOnCurvedShader; }
    int NitroLevel() const { return nitroLevel; }
    int ShieldLevel() const { return shieldLevel; }
    int ScoreMultiplierLevel() const { return scoreMultiplierLevel; }
    int NitroMaxLevel() const { return nitroMaxLevel; }
    int ShieldMaxLevel() const { return shieldMaxLevel; }
    int ScoreMultiplierMaxLevel() const { return scoreMultiplierMaxLevel; }
    // In memory, unbounded: the shop pays, tests the maximum and saves.
    void UpgradeNitro() { ++nitroLevel; }
    void UpgradeShield() { ++shieldLevel; }
    void UpgradeScoreMultiplier() { ++scoreMultiplierLevel; }

    // The model, made inactive from its prefab on first use and kept.
    engine::GameObject* Vehicle();
    // True shows the model (making it if needed); false destroys a made one.
    void InstantiateVehicleIf(bool conditionMatchces);
    static int encloseCurrentLevel(int currentLevel, int minLevel, int maxLevel);

    // Owned when "Player_" + i or an unlock-all key says so. On a new version's first launch
    // (or the very first one) the saved levels are first clamped into their bounds.
    void Init(int index) override;
    void unlock(int index, bool saveGameData, bool logAnalytics) override;
    void refund(int index) override;

    static const OwnershipKeys kOwnership;

private:
    void ClampSavedLevels(int index) const;
};

}  // namespace Purchases
