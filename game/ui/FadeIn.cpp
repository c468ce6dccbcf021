/*
 * Plays a tween forward on enabling and resets it on disabling, once Start finds it.
 */
#include "game/ui/FadeIn.h"

#include "engine/ui/TweenAlpha.h"

void FadeIn::Start() { tweener = GetComponent<engine::TweenAlpha>(); }

void FadeIn::OnEnable() {
    if (tweener) tweener->PlayForward();
}

void FadeIn::OnDisable() {
    if (tweener) tweener->ResetToBeginning();
}

BV_REFLECT(FadeIn, engine::Behaviour)
