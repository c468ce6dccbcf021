#pragma once

#include <memory>
#include <vector>

#include "game/meta/VehicleData.h"

namespace Purchases {

// The purchase catalogue, loaded once from data/catalog/Purchases Manager.json and kept
// for the process. So far it lists the vehicles; skins and store packs join with the shop.
class PurchasesManager {
public:
    static constexpr const char* kResourcePath = "catalog/Purchases Manager.json";

    std::vector<VehicleData> vehicles;

    static PurchasesManager* Instance();
    std::vector<VehicleData>& Vehicles() { return vehicles; }

    // Reads the catalogue file anew; a DataError names what is wrong with it.
    static std::unique_ptr<PurchasesManager> Load();
};

}  // namespace Purchases
