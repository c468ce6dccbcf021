#include "game/player/CharacterParticlesController.h"

// No effect is drawn yet: the pooled effects these switch on are not built.
void CharacterParticlesController::EnableItem(const glm::vec3&) {}

void CharacterParticlesController::EnableCoin(const glm::vec3&) {}

void CharacterParticlesController::EnableBill(const glm::vec3&) {}

void CharacterParticlesController::EnableCoinBag(const glm::vec3&) {}
