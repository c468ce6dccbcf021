#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/data/Reflect.h"
#include "game/opponents/BomberBossBehaviour.h"

// The bomber helicopter. While it is on the road the generator lays the boss patterns of the
// difficulty it answers; it leaves its reward on the road under it, or 10 further on when an
// obstacle lies below.
class HelicopterBomberBossBehaviour : public BomberBossBehaviour {
    BV_COMPONENT(HelicopterBomberBossBehaviour)
public:
    static constexpr float kRewardPastObstacle = 10.0f;

    engine::AnimationCurve patternDifficulty;

    // The curve at the boss's level, truncated toward zero.
    int EvaluateDifficulty() const;

    void setReward() override;
};
