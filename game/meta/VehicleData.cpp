#include "game/meta/VehicleData.h"

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"

namespace Purchases {

namespace {

// The catalogue's entries inherit their common fields; data names them on the vehicle.
template <class M>
auto Inherited(const char* name, M PurchaseInfo::*member) {
    return engine::MakeField<VehicleData>(name, static_cast<M VehicleData::*>(member));
}

}  // namespace

BV_REFLECT_STRUCT(VehicleData, Inherited("id", &PurchaseInfo::id), Inherited("productId", &PurchaseInfo::productId),
                  Inherited("price", &PurchaseInfo::price), Inherited("currency", &PurchaseInfo::currency),
                  BV_FIELD(VehicleData, vehicleResourcesPath), BV_FIELD(VehicleData, necessaryMaterialsOnCurvedShader),
                  BV_FIELD(VehicleData, cameraNearer))

engine::GameObject* VehicleData::Vehicle() {
    if (!vehicleInstance) {
        engine::GameObject* model = engine::Instantiate(engine::Resources::LoadPrefab(vehicleResourcesPath));
        model->SetActive(false);
        vehicleInstance = model;
    }
    return vehicleInstance.get();
}

}  // namespace Purchases
