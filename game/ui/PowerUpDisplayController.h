#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The HUD badges of the nitro charges and the shield hits taken into the race. The
// badge widgets' highlight and count labels come with the widget toolkit.
class PowerUpDisplayController : public engine::Behaviour {
    BV_COMPONENT(PowerUpDisplayController)
public:
    static PowerUpDisplayController* instance;
    static PowerUpDisplayController* Instance() { return instance; }

    engine::GameObject* powerUpImpulse = nullptr;
    engine::GameObject* powerUpShield = nullptr;

    // Shown while the race holds nitro charges (shield hits).
    void UpdatePowerUpImpulse();
    void UpdatePowerUpShield();
    void UpdatePowerUps();

    void Awake() override;
    void OnDestroy() override;

private:
    static void ShowBadge(engine::GameObject* badge, int count, const char* what);
};
