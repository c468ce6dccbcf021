/*
 * Reads the pattern difficulty off a curve and puts the reward bag on the road, moved forward when
 * the bomb launcher reports an item below.
 */
#include "game/opponents/HelicopterBomberBossBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/opponents/BombLauncher.h"

int HelicopterBomberBossBehaviour::EvaluateDifficulty() const {
    return static_cast<int>(patternDifficulty.Evaluate(static_cast<float>(difficulty)));
}

void HelicopterBomberBossBehaviour::setReward() {
    engine::GameObject* bag = PlaceReward();
    if (!bag) return;
    const bool obstacleBelow = bombLauncher && bombLauncher->IsItemBelow();
    const glm::vec3 at = bag->transform()->position();
    // Height is forced to 0 while x is kept; a bag at z 200 goes to 210 past an obstacle. It is
    // placed before being shown.
    bag->transform()->SetPosition({at.x, 0.0f, at.z + (obstacleBelow ? kRewardPastObstacle : 0.0f)});
    bag->SetActive(true);
}

BV_REFLECT(HelicopterBomberBossBehaviour, BomberBossBehaviour, BV_FIELD(HelicopterBomberBossBehaviour, patternDifficulty))
