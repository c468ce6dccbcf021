#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animation;
class LoadContext;
}  // namespace engine

// A figure that cross-fades to a random one of its clips every 2 s.
class BattleQuimbs : public engine::Behaviour {
    BV_COMPONENT(BattleQuimbs)
public:
    std::vector<std::string> animations;
    engine::Animation* anim = nullptr;
    float elapsedTime = 0.0f;

    void CheckLoaded(engine::LoadContext& ctx) const;
    void Start() override;
    void Update() override;
};
