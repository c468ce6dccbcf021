#include "game/opponents/HelicopterBomberBossBehaviour.h"

int HelicopterBomberBossBehaviour::EvaluateDifficulty() const {
    return static_cast<int>(patternDifficulty.Evaluate(static_cast<float>(difficulty)));
}

BV_REFLECT(HelicopterBomberBossBehaviour, BossBehaviour, BV_FIELD(HelicopterBomberBossBehaviour, patternDifficulty),
           BV_FIELD(HelicopterBomberBossBehaviour, difficulty))
