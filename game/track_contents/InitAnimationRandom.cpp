/*
 * Starts the "Idle" animation at a random tenth of its length, and does nothing without an
 * Animator.
 */
#include "game/track_contents/InitAnimationRandom.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

void InitAnimationRandom::Start() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    // A draw of 7 starts it at 0.7; the highest draw, 9, gives 0.9.
    animator->Play("Idle", -1, static_cast<float>(engine::Random::Range(0, 10)) / 10.0f);
}

BV_REFLECT(InitAnimationRandom, engine::Behaviour)
