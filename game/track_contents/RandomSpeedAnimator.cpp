/*
 * Draws a base speed once at start, then derives the animator's speed from it on each update
 * according to race and time of day. A base of 1.1 gives 2.2, 0.55 or 1.1.
 */
#include "game/track_contents/RandomSpeedAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/core/GameController.h"
#include "game/track_contents/SettingMaterial.h"

void RandomSpeedAnimator::Start() {
    anim = GetComponent<engine::Animator>();
    speed = engine::Random::Range(0.8f, 1.2f);
    if (anim) anim->SetSpeed(speed);
}

void RandomSpeedAnimator::Update() {
    if (!anim) return;
    const GameController* run = GameController::Instance();
    const SettingMaterial* look = SettingMaterial::Instance();
    const bool racing = run && run->IsPlaying();
    const bool night = look && look->IsNight();
    // Starting from the base, not from the animator's current speed, keeps the factors from piling
    // up frame after frame.
    float target = speed;
    if (racing && night)
        target = speed * 2.0f;
    else if (!racing && !night)
        target = speed * 0.5f;
    if (anim->speed() != target) anim->SetSpeed(target);
}

BV_REFLECT(RandomSpeedAnimator, engine::Behaviour)
