/*
 * Measures the signed z distance to the player in each physics step and raises the events whose
 * condition holds. StartBehaviour has to come first: it looks up the player and clears the custom
 * band, so a band must be set after it.
 */
#include "game/opponents/EnemyPerception.h"

#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

void EnemyPerception::StartBehaviour() {
    removeCustomRange();
    behavoiurStarted = true;
    const GameController* run = GameController::Instance();
    player = run ? run->GetPlayerController() : nullptr;
}

void EnemyPerception::FixedUpdate() {
    if (!behavoiurStarted || !player) return;
    // Positive while ahead: z 130 against 100 gives 30. An object behind gives a negative
    // distance, which also passes a minimum of 0.
    const float d = transform()->position().z - player->transform()->position().z;
    if (d <= minimunDistanceToPlayer && !OnEnemyReachedMinimunDistanceToPlayer.empty())
        OnEnemyReachedMinimunDistanceToPlayer.Raise();
    if (d >= maximunDistanceToPlayer && !OnEnemyReachedMaximunDistanceToPlayer.empty())
        OnEnemyReachedMaximunDistanceToPlayer.Raise();
    // Read after the two events above, so a band set by one of their listeners already counts in
    // this step.
    const bool band = customRange != glm::vec2(0.0f);
    if (band && customRange.x <= d && d <= customRange.y && !OnEnemyIsInCustomRange.empty()) OnEnemyIsInCustomRange.Raise();
}

BV_REFLECT(EnemyPerception, engine::Behaviour, BV_FIELD(EnemyPerception, minimunDistanceToPlayer),
           BV_FIELD(EnemyPerception, maximunDistanceToPlayer))
