/*
 * Sets an Animator's speed to 0 or 1 from game events. While enabled it listens for pause changes,
 * which read the race's pause flag, and for a run starting or finishing, which restore speed 1
 * without consulting that flag.
 */
#include "game/ui/PauseAnimator.h"

#include "engine/anim/Animator.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"

void PauseAnimator::Start() { animator = GetComponent<engine::Animator>(); }

void PauseAnimator::OnEnable() {
    // Clears a speed of 0 left from a pause that ended while this object was disabled and not
    // listening.
    ResetSpeed();
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Add(this, &PauseAnimator::OnPauseStateChanged);
    if (GameController* run = GameController::Instance()) {
        run->OnGameFinished.Add(this, &PauseAnimator::ResetSpeed);
        run->OnPlay.Add(this, &PauseAnimator::ResetSpeed);
    }
}

void PauseAnimator::OnDisable() {
    // Each Remove names the same object and method as its Add in OnEnable; keep the two lists
    // matched.
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Remove(this, &PauseAnimator::OnPauseStateChanged);
    if (GameController* run = GameController::Instance()) {
        run->OnGameFinished.Remove(this, &PauseAnimator::ResetSpeed);
        run->OnPlay.Remove(this, &PauseAnimator::ResetSpeed);
    }
}

void PauseAnimator::ResetSpeed() {
    // Looked up here too, because OnEnable can run before Start has filled the field.
    animator = GetComponent<engine::Animator>();
    if (animator) animator->SetSpeed(1.0f);
}

void PauseAnimator::OnPauseStateChanged() {
    const GameAttribute* race = GameAttribute::Instance();
    if (animator) animator->SetSpeed(race && race->pause ? 0.0f : 1.0f);
}

BV_REFLECT(PauseAnimator, engine::Behaviour)
