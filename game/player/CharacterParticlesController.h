#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

// The player's vehicle effects, reached through Controller::particles. Only the calls the
// pickups make are declared; the effects themselves come with the vehicle's effect pool,
// and until then no car carries one, so every caller tests the pointer first.
class CharacterParticlesController : public engine::Behaviour {
public:
    // The flash of a taken pickup, at its world position.
    void EnableItem(const glm::vec3& position);
    // The sparkle of a credited coin, at its world position.
    void EnableCoin(const glm::vec3& position);

    // The car's power-up looks, switched by its power-ups.
    void EnableStartNitro();
    void EnableNitro();
    void DisableNitro();
    void EnableMagnet();
    void DisableMagnet();
    void EnableShield();
    void DisableShield();
    void EnableTemporaryShield();
    void DisableTemporaryShield();
    // The flash of a taken bill, at its world position.
    void EnableBill(const glm::vec3& position);
    // The burst of a taken coin bag, at its world position.
    void EnableCoinBag(const glm::vec3& position);
};
