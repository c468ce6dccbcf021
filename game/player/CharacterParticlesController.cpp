#include "game/player/CharacterParticlesController.h"

// No effect is drawn yet: the pooled effects these switch on are not built.
void CharacterParticlesController::EnableItem(const glm::vec3&) {}

void CharacterParticlesController::EnableCoin(const glm::vec3&) {}

void CharacterParticlesController::EnableStartNitro() {}

void CharacterParticlesController::EnableNitro() {}

void CharacterParticlesController::DisableNitro() {}

void CharacterParticlesController::EnableMagnet() {}

void CharacterParticlesController::DisableMagnet() {}

void CharacterParticlesController::EnableShield() {}

void CharacterParticlesController::DisableShield() {}

void CharacterParticlesController::EnableTemporaryShield() {}

void CharacterParticlesController::DisableTemporaryShield() {}

void CharacterParticlesController::EnableBill(const glm::vec3&) {}

void CharacterParticlesController::EnableCoinBag(const glm::vec3&) {}
