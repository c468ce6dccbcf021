#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/data/Reflect.h"
#include "game/opponents/BossBehaviour.h"

// The bomber boss that flies over the road; while it is on the road the generator lays
// the boss patterns of the difficulty it answers.
//
// Grown so far: that answer. Its flight, bombs and levels are built on this class.
class HelicopterBomberBossBehaviour : public BossBehaviour {
    BV_COMPONENT(HelicopterBomberBossBehaviour)
public:
    engine::AnimationCurve patternDifficulty;
    int difficulty = 0;

    // The curve at the boss's level, truncated toward zero.
    int EvaluateDifficulty() const;
};
