#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"

namespace engine {
class UISprite;
class UIWidget;
}
namespace Purchases {
class VehicleData;
}

// The consumables panel's three level rows (nitro, shield, score multiplier): a mark per
// level the shop offers, coloured used in this race, still usable by the selected vehicle,
// or out of its reach. A use marks the next mark used.
class UpgradesPowerUpController : public engine::Behaviour {
    BV_COMPONENT(UpgradesPowerUpController)
public:
    glm::vec4 unreachebleLevelColor{0.25f, 0.25f, 0.28f, 1.0f};
    glm::vec4 usableLevelColor{0.3f, 0.8f, 1.0f, 1.0f};
    glm::vec4 usedLevelColor{0.95f, 0.6f, 0.1f, 1.0f};
    engine::PrefabRef spriteLevelPrefab;
    float spriteSize = 3.0f;
    engine::UIWidget* nitroLevelsContainer = nullptr;
    engine::UIWidget* shieldLevelsContainer = nullptr;
    engine::UIWidget* multiplierLevelsContainer = nullptr;
    std::vector<engine::UISprite*> nitroLevels;
    std::vector<engine::UISprite*> shieldLevels;
    std::vector<engine::UISprite*> multiplierLevels;
    int nitroIndex = 0;
    int shieldIndex = 0;
    int multiplierIndex = 0;

    // Nitro marks up to the charges held count as used; the shield and multiplier rows start unused.
    void SetUpgradeLevels(const Purchases::VehicleData* vehicleInfo);
    void UpdateNitroLevel();
    void UpdateShieldLevel();
    void UpdateMultiplierLevel();

    void Start() override;
    void OnEnable() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    struct Row;
    static const Row kRows[3];
    void BuildRows();
    void MarkUsed(const Row& row);
    bool built_ = false;
};
