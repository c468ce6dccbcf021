#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/meta/ShopCharacter.h"

// Per-vehicle upgrade price tables, each empty one filled from the generic tables and named
// after its vehicle. Nothing reads them yet.
class UpgradesCost : public engine::Behaviour {
    BV_COMPONENT(UpgradesCost)
public:
    struct CarCost {
        BV_STRUCT(CarCost)
        std::string analyticsId;
        std::vector<ShopCharacter::ItemData> nitroLevels;
        std::vector<ShopCharacter::ItemData> shieldLevels;
        std::vector<ShopCharacter::ItemData> multiplierLevels;
    };

    std::vector<CarCost> cars;
    std::vector<ShopCharacter::ItemData> genericNitroLevels;
    std::vector<ShopCharacter::ItemData> genericShieldLevels;
    std::vector<ShopCharacter::ItemData> genericMultiplierLevels;

    void Update() override;
    // One entry per catalogue vehicle at least.
    void CheckLoaded(engine::LoadContext& ctx) const;
};
