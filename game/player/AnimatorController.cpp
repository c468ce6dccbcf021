/*
 * Turns game events into animator parameters. Each state method first clears the bool named in
 * lastStateVar, then raises its own through SetState, which records the new name for the next
 * change. The wheel animators only receive the dead bool, and the speed float is copied from
 * GameAttribute when a run or hit begins and again by UpdateSpeed. Awake finds the animator before
 * Start puts the car into idle.
 */
#include "game/player/AnimatorController.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameAttribute.h"
#include "game/player/Controller.h"

namespace {

constexpr const char* kDeadClip = "Character_Dead";

float RunSpeed() {
    const GameAttribute* race = GameAttribute::Instance();
    return race ? race->speed : 0.0f;
}

// Shared by Init and CheckLoaded, so the load check examines the same animator that play will use.
// Null when the car has no model or the model has no Animator.
engine::Animator* ModelAnimator(const Controller& car) {
    engine::Transform* model = car.GetModel();
    return model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void AnimatorController::Awake() { Init(); }

void AnimatorController::Start() { PlayerIdle(); }

void AnimatorController::Init() {
    // A Controller on this object overrides the loaded characterAnimator, even with null; without
    // a Controller the loaded value stays.
    if (const Controller* car = GetComponent<Controller>()) characterAnimator = ModelAnimator(*car);
    hasDeadAnimation = false;
    if (!characterAnimator) return;
    for (const engine::AnimationClip& clip : characterAnimator->animationClips()) {
        if (clip.name != kDeadClip) continue;
        // A clip of zero length counts as no dead animation, and the first clip with the name
        // decides.
        hasDeadAnimation = clip.length > 0.0f;
        break;
    }
}

// Has to run before SetState: once lastStateVar is overwritten, nothing remembers which bool to
// lower and two states would be set together.
void AnimatorController::ResetLastStateVar() {
    if (lastStateVar.empty()) return;
    if (characterAnimator) characterAnimator->SetBool(lastStateVar, false);
    lastStateVar.clear();
}

void AnimatorController::SetState(const char* state) {
    if (characterAnimator) characterAnimator->SetBool(state, true);
    // Recorded even without an animator, so the bookkeeping follows the same path either way.
    lastStateVar = state;
}

// With withExtra false the extra wheel keeps its present value; it is not reset. Missing wheels
// are skipped.
void AnimatorController::SetWheelsDead(bool dead, bool withExtra) {
    for (engine::Animator* wheel : {wheelAnimatorFront, wheelAnimatorRear, withExtra ? wheelAnimatorExtra : nullptr})
        if (wheel) wheel->SetBool(animatorDead, dead);
}

void AnimatorController::SetSpeedToRun() {
    if (characterAnimator) characterAnimator->SetFloat(animatorSpeed, RunSpeed());
}

void AnimatorController::PlayerIdle() {
    ResetLastStateVar();
    SetState(animatorIdle);
    // An idle car holds its wheels with the same bool as a dead one; CharacterRun is what lowers
    // it again.
    SetWheelsDead(true, false);
}

void AnimatorController::CharacterRun() {
    ResetLastStateVar();
    // Written before the run bool goes up, so the state starts with the current speed instead of
    // one left from an earlier run.
    SetSpeedToRun();
    SetState(animatorRun);
    SetWheelsDead(false, true);
}

void AnimatorController::CharacterSwapLeft() {
    ResetLastStateVar();
    SetState(animatorSwapLeft);
}

void AnimatorController::CharacterSwapRight() {
    ResetLastStateVar();
    SetState(animatorSwapRight);
}

void AnimatorController::CharacterJump(bool nitro) {
    ResetLastStateVar();
    // Drawn with nitro too, so the random sequence does not depend on it.
    const int drawn = engine::Random::Range(0, 10);
    if (characterAnimator) characterAnimator->SetInteger(animatorRandomJump, nitro ? 0 : drawn);
    SetState(animatorJump);
}

void AnimatorController::CharacterFall() {
    // Stops the extra wheel too, unlike idle.
    SetWheelsDead(true, true);
    ResetLastStateVar();
    SetState(animatorFall);
}

void AnimatorController::CharacterHit() {
    ResetLastStateVar();
    // Hit also depends on the speed float, which is why UpdateSpeed refreshes it in this state as
    // well as in run. The wheels are left as they were.
    SetSpeedToRun();
    SetState(animatorHit);
}

void AnimatorController::CharacterDead() {
    SetWheelsDead(true, true);
    ResetLastStateVar();
    SetState(animatorDead);
}

void AnimatorController::CharacterRoll() {
    ResetLastStateVar();
    SetState(animatorRoll);
}

void AnimatorController::UpdateSpeed() {
    if (!characterAnimator) return;
    // Asks the animator itself, not lastStateVar. In the other states the speed float keeps its
    // last value.
    if (characterAnimator->GetBool(animatorRun) || characterAnimator->GetBool(animatorHit)) SetSpeedToRun();
}

// Only the enabled flags change; the parameters and lastStateVar stay, so Resume has no state to
// rebuild.
void AnimatorController::Pause() {
    for (engine::Animator* a : {characterAnimator, wheelAnimatorFront, wheelAnimatorRear, wheelAnimatorExtra})
        if (a) a->SetEnabled(false);
}

void AnimatorController::Resume() {
    for (engine::Animator* a : {characterAnimator, wheelAnimatorFront, wheelAnimatorRear, wheelAnimatorExtra})
        if (a) a->SetEnabled(true);
}

void AnimatorController::CheckLoaded(engine::LoadContext& ctx) const {
    const Controller* car = GetComponent<Controller>();
    if (!car) return;
    const engine::Animator* animator = ModelAnimator(*car);
    // Extends the field path first, so that a failure below names the animator.
    ctx.field += ".characterAnimator";
    if (!animator || !animator->controller) ctx.Fail("the car's model needs an Animator with an animator asset");
    using Type = engine::AnimatorController::ParameterType;
    const std::pair<const char*, Type> wanted[] = {
        {animatorIdle, Type::Bool},      {animatorRun, Type::Bool},   {animatorDead, Type::Bool},
        {animatorSwapLeft, Type::Bool},  {animatorSwapRight, Type::Bool}, {animatorHit, Type::Bool},
        {animatorJump, Type::Bool},      {animatorRoll, Type::Bool},  {animatorFall, Type::Bool},
        {animatorSpeed, Type::Float},    {animatorRandomJump, Type::Int},
    };
    const engine::AnimatorController& asset = *animator->controller;
    for (const auto& [name, type] : wanted) {
        const int index = asset.FindParameter(name);
        // Relies on Fail not returning: an index of -1 cast to size_t would read far outside the
        // parameter list. The dereference of the controller above rests on the same rule.
        if (index < 0) ctx.Fail("the car animator '" + asset.name + "' lacks the parameter \"" + name + "\"");
        if (asset.parameters[static_cast<std::size_t>(index)].type != type)
            ctx.Fail("the car animator '" + asset.name + "' has the parameter \"" + name + "\" of another type");
    }
}

BV_REFLECT(AnimatorController, engine::Behaviour, BV_FIELD(AnimatorController, characterAnimator),
           BV_FIELD(AnimatorController, wheelAnimatorFront), BV_FIELD(AnimatorController, wheelAnimatorRear),
           BV_FIELD(AnimatorController, wheelAnimatorExtra))
