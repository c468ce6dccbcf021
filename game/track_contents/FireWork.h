#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class LoadContext;
class ParticleSystem;
}  // namespace engine

// A rocket that may go up as the player's car nears: decided once per enabling, with
// launchingOdds, then it rises to a random height, burns a 1 s fuse and bursts.
class FireWork : public engine::Behaviour {
    BV_COMPONENT(FireWork)
public:
    float minDistanceToPlayerForLaunching = 30.0f;
    float launchingOdds = 0.4f;
    float minHeight = 10.0f;
    float maxHeight = 16.0f;
    std::vector<glm::vec4> colors;
    float rocketSpeed = 12.0f;
    engine::ParticleSystem* rocket = nullptr;
    engine::ParticleSystem* explossion = nullptr;
    bool fireworkLaunched = false;

    engine::Task launchFirework(float height);
    void setRocketEnabledIf(bool condition);

    void CheckLoaded(engine::LoadContext& ctx) const;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
