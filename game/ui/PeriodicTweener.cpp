/*
 * Counts down by frame time and replays a tween whenever the count reaches zero.
 */
#include "game/ui/PeriodicTweener.h"

#include "engine/core/Time.h"
#include "engine/ui/TweenPosition.h"

void PeriodicTweener::OnEnable() { secondsUntillNewTween = 0.0f; }

void PeriodicTweener::Update() {
    secondsUntillNewTween -= engine::Time::deltaTime();
    if (secondsUntillNewTween > 0.0f) return;
    if (tweener) {
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
    // Set afresh, not added to, so overshoot is dropped: from -0.01 with an interval of 1 the
    // count restarts at 1, not 0.99.
    secondsUntillNewTween = secondsBetweenTweens;
}

BV_REFLECT(PeriodicTweener, engine::Behaviour, BV_FIELD(PeriodicTweener, tweener),
           BV_FIELD(PeriodicTweener, secondsBetweenTweens))
