#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

// Shows a bomb's shadow only while the bomb is down near the road (0.3 or lower), and only
// while a boss is on the road.
class ShadowActivate : public engine::Behaviour {
    BV_COMPONENT(ShadowActivate)
public:
    static constexpr float kShownHeight = 0.3f;

    engine::GameObject* bomb = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;

    void Start() override;
    void Update() override;
};
