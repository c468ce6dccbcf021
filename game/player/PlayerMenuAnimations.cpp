/*
 * Sends the configured pose number to the animator on every enable, looking the animator up only
 * when none is set.
 */
#include "game/player/PlayerMenuAnimations.h"

#include "engine/anim/Animator.h"

void PlayerMenuAnimations::OnEnable() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (anim) anim->SetInteger("animation", animation);
}

BV_REFLECT(PlayerMenuAnimations, engine::Behaviour, BV_FIELD(PlayerMenuAnimations, animation),
           BV_FIELD(PlayerMenuAnimations, anim))
