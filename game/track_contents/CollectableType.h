#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/Reflect.h"
#include "game/core/Item.h"

namespace engine {
class GameObject;
}

// Base of every pickup a pattern places in a lane. Only the player's car (exactly a
// Controller) collects one, and most kinds give the common effect before their own. The
// idle visuals (a spin of `model`, a turn and pulse of the halo `back`) start when the
// pickup meets the detector ahead of the car and run in the pickup's frame.
class CollectableType : public Item {
    BV_COMPONENT(CollectableType)
public:
    float duration = 0.0f;  // seconds a timed power-up lasts
    int itemEffectValue = 0;  // multiplier factor, or a mission symbol's number
    bool itemRotate = false;
    bool itemBackRotate = false;
    bool itemBackScale = false;
    engine::GameObject* model = nullptr;
    engine::GameObject* back = nullptr;

    bool rotatingItem = false;
    bool rotatingBack = false;
    bool scalingBack = false;
    glm::vec3 iniScaleBack{0.0f};
    bool scaleUp = false;
    float scaleUpTime = 0.0f;
    // The model's rest rotation; all zero until a first spin records one.
    glm::quat iniRot{0.0f, 0.0f, 0.0f, 0.0f};

    // The flash, the HUD timer element of the kind, "GetItem", the item bonus and parking.
    void ItemGet(Controller* controller) override;
    void Enable() override;
    void Disable() override;

    void SetBackScale();
    void ItemInitRotate();
    void ItemResetRotate();
    void ItemBackInitRotate();
    void ItemBackResetRotate();
    void ItemBackInitScale();
    void ItemBackResetScale();
    void ItemRotating();
    void ItemBackRotating();
    void ItemBackScaling();

    void Start() override;
    void Update() override;

protected:
    // Only the player's own class collects; police cars derive from it.
    static bool IsPlayerCar(const Controller* controller);
    // The player's car on a pickup that is switched on: every pickup's own effect asks this.
    bool Collects(const Controller* controller) const { return IsPlayerCar(controller) && itemActive; }
    // A rare kind's odds: a whole number drawn from 0 to 99 lies below them.
    static bool OddsPass(float odds);
    // The spawn gate of a rare kind: shown, the kind's last-shown time takes the race clock;
    // otherwise the slot stays empty for this placement.
    void EnableWhen(bool shown, float& lastShownTime);
    // The pickup flash of the kinds that replace the common effect.
    void FlashItem(Controller* controller);
};
