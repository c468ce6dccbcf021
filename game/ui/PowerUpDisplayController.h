#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIAnchorPoint.h"

namespace engine {
class UILabel;
class UIWidget;
}

// The HUD badges of the nitro charges and the shield hits taken into the race, and the
// two slots, one above the other, that the badges and the two timer bars share. A slot is
// a pair of anchor points handed to the widget it places, so the widget's top point tells
// which slot it sits in.
class PowerUpDisplayController : public engine::Behaviour {
    BV_COMPONENT(PowerUpDisplayController)
public:
    struct PowerUpDisplayPosition {
        std::shared_ptr<engine::UIAnchorPoint> topAnchor;
        std::shared_ptr<engine::UIAnchorPoint> bottomAnchor;
    };

    static PowerUpDisplayController* instance;
    static PowerUpDisplayController* Instance() { return instance; }

    // The badges: each a widget with a scale tween that pops it when its count changes.
    engine::GameObject* powerUpImpulse = nullptr;
    engine::UILabel* powerUpImpulseAmount = nullptr;
    engine::GameObject* powerUpShield = nullptr;
    engine::UILabel* powerUpShieldAmount = nullptr;
    engine::GameObject* nitroTimer = nullptr;
    engine::GameObject* boosterTimer = nullptr;
    // Recorded from the widgets' anchors when the object starts.
    PowerUpDisplayPosition powerUpTopAnchor;
    PowerUpDisplayPosition powerUpBottomAnchor;
    PowerUpDisplayPosition boosterTimerTopAnchor;
    PowerUpDisplayPosition boosterTimerBottomAnchor;

    // Shown while the race holds nitro charges (shield hits). The shield badge sits under
    // a showing nitro badge, else in the top slot.
    void UpdatePowerUpImpulse();
    void UpdatePowerUpShield();
    void UpdatePowerUps();
    // The bar that started first keeps the top slot; the second takes the bottom one, and
    // moves up when the first ends.
    void SetNitroTimerPosition(bool isOtherActive);
    void SetBoosterTimerPosition(bool isOtherActive);
    // Hands the widget the slot's own anchor points (shared, not copied).
    static void SetPowerUpInPosition(engine::UIWidget* widget, const PowerUpDisplayPosition& position);
    // Switches the badge's scale tween on and replays it.
    static void HighlightPowerUp(engine::GameObject* powerUp);
    void EnablePowerUpImpulse();
    void EnablePowerUpShield();
    static void DisablePowerUp(engine::GameObject* powerUp);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void ShowCount(engine::GameObject* badge, engine::UILabel* amount, int count);
    static engine::UIWidget* WidgetOf(engine::GameObject* object);
    static PowerUpDisplayPosition SlotOf(engine::GameObject* object);
    void PlaceTimer(engine::GameObject* timer, engine::GameObject* other, bool isOtherActive);
};
