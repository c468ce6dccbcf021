/*
 * Fades with zero duration into the starting state at a random point of its cycle, so props
 * enabled together do not move in step.
 */
#include "game/track_contents/RandomAnimationPhase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

void RandomAnimationPhase::OnEnable() {
    if (animator) animator->CrossFade(startingStateName, 0.0f, -1, engine::Random::value());
}

BV_REFLECT(RandomAnimationPhase, engine::Behaviour, BV_FIELD(RandomAnimationPhase, animator),
           BV_FIELD(RandomAnimationPhase, startingStateName))
