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

// A vehicle of the catalogue: its model (made on first use) and how the run treats it.
class VehicleData : public PurchaseInfo {
    BV_STRUCT(VehicleData)
    std::string vehicleResourcesPath;  // prefab of the model used in the menu and the run
    std::vector<std::string> necessaryMaterialsOnCurvedShader;
    bool cameraNearer = false;
    engine::Handle<engine::GameObject> vehicleInstance;

    bool CameraNearer() const { return cameraNearer; }
    const std::vector<std::string>& NecessaryMaterialsOnCurvedShader() const { return necessaryMaterialsOnCurvedShader; }
    // The model, made inactive from its prefab on first use and kept.
    engine::GameObject* Vehicle();
};

}  // namespace Purchases
