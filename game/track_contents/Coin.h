#pragma once

#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/track_contents/CollectableType.h"

namespace engine {
class GameObject;
class LoadContext;
}  // namespace engine

// A coin in a lane. It credits `value` times the run's coin factors to the player's car,
// vanishes under a police car near the player, and can be pulled by a magnet: the pull
// flies it to the car that started it and credits it on arrival at the player's car.
class Coin : public CollectableType {
    BV_COMPONENT(Coin)
public:
    int value = 0;
    engine::GameObject* standardCoin = nullptr;
    engine::GameObject* multiplierCoin = nullptr;

    void SetItemType() override;
    // Replaces the common effect, and collects whether the active flag is on or not.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void HitCoin(Controller* controller);
    engine::Task UseAbsorb(Controller* car);
    bool AbsorbForPlayer(Controller* controller);
    bool AbsorbForEnemy(Controller* controller);
    void ResetAbsorb();
    void ChangeIconModelToMultiplier();
    void ChangeIconModelToStandard();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    // A placement credits once: a pull reaching the car and the contact that ends it, or
    // two pulls, may each arrive; only the first pays. Cleared by the next Enable.
    bool credited_ = false;
    bool subscribed_ = false;
};
