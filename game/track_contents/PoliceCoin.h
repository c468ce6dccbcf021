#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class LoadContext;
}  // namespace engine

// A coin model a police car carries: not a pickup, it only follows the coin looks.
class PoliceCoin : public engine::Behaviour {
    BV_COMPONENT(PoliceCoin)
public:
    engine::GameObject* standardCoin = nullptr;
    engine::GameObject* multiplierCoin = nullptr;

    void ChangeIconModelToMultiplier();
    void ChangeIconModelToStandard();

    void Start() override;
    void OnDestroy() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    bool subscribed_ = false;
};
