#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UIButton;
class UILabel;
}

// The in-race consumables panel: spend an owned nitro impulse, shield or full multiplier,
// or buy one and spend it at once. Grown so far: prices and owned counts shown, use and buy
// through the shop, a use spent by the shop's use task (counted at once, saved once the panel
// closes); the rows' colours, rays and level bars come with the power-up panels.
class UsePowerUpViewController : public engine::Behaviour {
    BV_COMPONENT(UsePowerUpViewController)
public:
    struct PowerUp {
        BV_STRUCT(PowerUp)
        engine::UIButton* useButton = nullptr;
        engine::UIButton* buyButton = nullptr;
        engine::UILabel* price = nullptr;
        engine::UILabel* amount = nullptr;
    };

    static UsePowerUpViewController* instance;
    static UsePowerUpViewController* Instance() { return instance; }

    UsePowerUpViewController();

    PowerUp nitro;
    PowerUp shield;
    PowerUp multiplier;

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
    void OnDestroy() override;

private:
    struct Kind;
    static const Kind kNitro;
    static const Kind kShield;
    static const Kind kFullMultiply;
    void Use(const Kind& kind);
    void Buy(const Kind& kind);
    void UpdateRow(const Kind& kind);
};
