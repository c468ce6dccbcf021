#include "game/meta/PurchasesManager.h"

#include "engine/data/DataValidator.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"

namespace Purchases {

namespace {

// The shipped catalogue must read, with every vehicle's model there.
std::vector<std::string> CheckCatalogue(const std::filesystem::path&) {
    std::vector<std::string> errors;
    try {
        PurchasesManager::Load();
    } catch (const engine::DataError& e) {
        errors.emplace_back(e.what());
    }
    return errors;
}

const bool kCatalogueCheckRegistered = (engine::DataValidator::RegisterCheck("catalogue", CheckCatalogue), true);

}  // namespace

PurchasesManager* PurchasesManager::Instance() {
    static const std::unique_ptr<PurchasesManager> catalogue = Load();
    return catalogue.get();
}

std::unique_ptr<PurchasesManager> PurchasesManager::Load() {
    auto catalogue = std::make_unique<PurchasesManager>();
    const nlohmann::json data = engine::Resources::LoadJson(kResourcePath);
    engine::LoadContext ctx;
    ctx.file = kResourcePath;
    ctx.field = "vehicles";
    if (!data.is_object() || !data.contains("vehicles")) ctx.Fail("the catalogue lists no vehicles");
    engine::FieldCodec<std::vector<VehicleData>>::Read(data.at("vehicles"), catalogue->vehicles, ctx);
    if (catalogue->vehicles.empty()) ctx.Fail("the catalogue needs at least one vehicle");
    // The menu and the race build each vehicle's model from it.
    for (std::size_t i = 0; i < catalogue->vehicles.size(); ++i) {
        const std::string& model = catalogue->vehicles[i].vehicleResourcesPath;
        ctx.field = "vehicles[" + std::to_string(i) + "].vehicleResourcesPath";
        if (model.empty()) ctx.Fail("every vehicle needs the prefab of its model");
        if (!engine::Resources::Exists(model)) ctx.Fail("no model at '" + model + "'");
    }
    return catalogue;
}

}  // namespace Purchases
