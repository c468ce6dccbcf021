/*
 * Listens to the race's pause event while enabled, and stops or restarts the Animation found on
 * its object at Start. Events that come before that lookup are ignored.
 */
#include "game/ui/PauseAnimation.h"

#include "engine/anim/Animation.h"
#include "game/core/GameAttribute.h"

void PauseAnimation::Start() { animationComponent = GetComponent<engine::Animation>(); }

void PauseAnimation::OnEnable() {
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Add(this, &PauseAnimation::OnPauseStateChanged);
}

void PauseAnimation::OnDisable() {
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Remove(this, &PauseAnimation::OnPauseStateChanged);
}

void PauseAnimation::OnPauseStateChanged() {
    if (!animationComponent) return;
    const GameAttribute* race = GameAttribute::Instance();
    // With no race object the state counts as not paused, so the animation plays.
    if (race && race->pause) {
        animationComponent->Stop();
    } else {
        // Stopping first makes a clip that is still running begin again.
        animationComponent->Stop();
        animationComponent->Play();
    }
}

BV_REFLECT(PauseAnimation, engine::Behaviour)
