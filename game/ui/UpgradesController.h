#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"
#include "engine/core/Behaviour.h"
#include "game/meta/BuyButtonGuiReferences.h"

namespace engine {
class TweenPosition;
class UISprite;
class UIWidget;
}
namespace Purchases {
class VehicleData;
}

namespace UI {

// The garage's three upgrade ladders (nitro, shield, score multiplier) of the centred vehicle:
// a row of marks each, coloured bought, buyable or out of reach, and a buy button per ladder
// with the next level's price.
class UpgradesController : public engine::Behaviour {
    BV_COMPONENT(UpgradesController)
public:
    glm::vec4 unreachebleLevelColor{0.25f, 0.25f, 0.28f, 1.0f};
    glm::vec4 lockedLevelColor{0.55f, 0.55f, 0.6f, 1.0f};
    glm::vec4 unlockedLevelColor{0.95f, 0.6f, 0.1f, 1.0f};
    engine::PrefabRef spriteLevelPrefab;
    float spriteSize = 3.0f;
    engine::UIWidget* nitroLevelsContainer = nullptr;
    engine::UIWidget* shieldLevelsContainer = nullptr;
    engine::UIWidget* multiplierLevelsContainer = nullptr;
    std::vector<engine::UISprite*> nitroLevels;
    std::vector<engine::UISprite*> shieldLevels;
    std::vector<engine::UISprite*> multiplierLevels;
    BuyButtonGuiReferences buyNitroUpgradeReferences;
    BuyButtonGuiReferences buyShieldUpgradeReferences;
    BuyButtonGuiReferences buyMultiplierUpgradeReferences;
    std::string maxLevelPriceText = "MAX";
    engine::TweenPosition* upgradesTweener = nullptr;
    Purchases::VehicleData* selectedVehicleInfo = nullptr;

    UpgradesController();

    void BuyNitroUpgrade();
    void BuyShieldUpgrade();
    void BuyMultiplierUpgrade();
    void onVehicleSelected(Purchases::VehicleData* vehicleInfo);
    void onVehicleUnlocked();

    // The left and right edges of mark i of n, as shares of the row.
    static std::pair<float, float> MarkSpan(int i, int n, float spriteSize);
    // Builds a row's marks under the container; none for a highest level of 0 or less.
    static void initLevels(int maxLevel, std::vector<engine::UISprite*>& levels, engine::UIWidget* levelsContainer,
                           const engine::PrefabRef& prefab, float spriteSize);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void CheckLoaded(engine::LoadContext& ctx) const;
    // The mark template must carry the sprite each mark is coloured through.
    static void CheckMarkTemplate(const engine::PrefabRef& prefab, engine::LoadContext& ctx);

private:
    struct Ladder;
    static const Ladder kLadders[3];
    void BuildRows();
    void ColourRows();
    void UpdateBuyButtons();
    void Buy(const Ladder& ladder);
    bool built_ = false;
};

}  // namespace UI
