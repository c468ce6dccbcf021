#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}
class UpgradesPowerUpController;

// The in-race consumables panel: spend an owned nitro impulse, shield or full multiplier,
// or buy one and spend it at once, each up to the selected vehicle's upgrade level for it.
// A use is spent by the shop's use task (counted at once, saved once the panel closes) and
// marks its row used until the panel opens again; the level rows are the
// UpgradesPowerUpController on the same object.
class UsePowerUpViewController : public engine::Behaviour {
    BV_COMPONENT(UsePowerUpViewController)
public:
    struct PowerUp {
        BV_STRUCT(PowerUp)
        engine::UIButton* useButton = nullptr;
        engine::UIButton* buyButton = nullptr;
        engine::UILabel* price = nullptr;
        engine::UILabel* amount = nullptr;
        engine::UISprite* background = nullptr;
        engine::UILabel* useButtonText = nullptr;
        engine::UILabel* buyButtonText = nullptr;
        engine::UISprite* buyButtonIcon = nullptr;
        std::vector<engine::UISprite*> rays;
    };

    static UsePowerUpViewController* instance;
    static UsePowerUpViewController* Instance() { return instance; }

    UsePowerUpViewController();

    PowerUp nitro;
    PowerUp shield;
    PowerUp multiplier;
    // nitro, shield, multiplier; built once.
    std::array<PowerUp*, 3> powerUps{};
    glm::vec4 backgroundNormalColor{0.15f, 0.18f, 0.3f, 1.0f};
    glm::vec4 backgroundUsedColor{0.2f, 0.4f, 0.25f, 1.0f};
    glm::vec4 buttonTextDisabledColor{0.45f, 0.45f, 0.5f, 1.0f};
    // Recorded from the nitro row's use-button text when the rows are built.
    glm::vec4 buttonTextEnabledColor{1.0f};
    // The owned-count text, fetched on first use and kept.
    std::optional<std::string> ownText;
    UpgradesPowerUpController* upgradesPowerUpController = nullptr;

    void StartPanelPowerUps();
    void UseNitro();
    void UseShield();
    void UseFullMultiply();
    void BuyNitro();
    void BuyShield();
    void BuyFullMultiply();
    void UpdateAllPowerUps();
    void UpdateNitro();
    void UpdateShield();
    void UpdateFullMultiply();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Kind;
    static const Kind kNitro;
    static const Kind kShield;
    static const Kind kFullMultiply;
    void BuildRows();
    void ResetRow(PowerUp& row) const;
    void Use(const Kind& kind);
    void Buy(const Kind& kind);
    void UpdateRow(const Kind& kind);
    const std::string& OwnText();
    void TintRow(const PowerUp& row, const glm::vec4& color) const;
};
