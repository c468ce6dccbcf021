/*
 * Runs a timed cycle that takes a bomb from a pool, arms it and releases it on order. prepareBomb
 * leads to OnBombArmed after one step, and launchBomb leads back to prepareBomb after another. The
 * flags bombArmed and bombLaunchingOrdered let the order and the arming come in either order.
 * StartBehaviour begins the cycle, and StopBehaviour cancels its timers and puts the held bomb
 * away.
 */
#include "game/opponents/BombLauncher.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "game/core/Pull.h"
#include "game/core/services/TimerManager.h"
#include "game/opponents/Bomb.h"

namespace {

constexpr std::string_view kArmed = "OnBombArmed";
constexpr std::string_view kLaunched = "OnBombLaunched";
constexpr std::string_view kReset = "Reset";

}  // namespace

void BombLauncher::Start() { bombsPull = GetComponent<Pull>(); }

void BombLauncher::OnDisable() { StopBehaviour(); }

// The handle may still point at a bomb that was switched off after being taken, so the active flag
// is tested as well.
engine::GameObject* BombLauncher::HeldBomb() const {
    engine::GameObject* held = bomb;
    return held && held->activeSelf() ? held : nullptr;
}

void BombLauncher::RemoveTimers() {
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->RemoveAllTimersFrom(this);
}

void BombLauncher::AddStepTimer(Orvane::Timer::TimeOutEventHandler step) {
    // Registered with this object as owner, which is what lets RemoveTimers find the step again.
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->AddTimer(kStepSeconds, std::move(step), this, false);
}

// Clearing the timers first also cancels a disableBomb left by a recent StopBehaviour, which would
// otherwise switch off the bomb this run is holding.
void BombLauncher::StartBehaviour() {
    RemoveTimers();
    resetAnimation();
    prepareBomb();
}

// An order that comes before the bomb is armed is remembered: given 0.2 s into the step, it is
// carried out by OnBombArmed at 0.4 s if the way below is clear.
void BombLauncher::OrderBombLaunching() {
    if (bombArmed && !IsItemBelow()) {
        launchBomb();
        bombArmed = false;
    } else {
        bombLaunchingOrdered = true;
    }
}

bool BombLauncher::IsItemBelow() const {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(transform()->position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, kBelowReach, avoidObjects,
                                    engine::QueryTriggerInteraction::Collide);
}

// The timers are removed before disableBomb is scheduled, or that step would be cancelled too. The
// launcher's animators alone get the trigger, so the held bomb does not play its launch.
void BombLauncher::StopBehaviour() {
    bombArmed = false;
    bombLaunchingOrdered = false;
    triggerAnimationOnLauncher(kLaunched);
    RemoveTimers();
    AddStepTimer([this] { disableBomb(); });
}

void BombLauncher::prepareBomb() {
    // A bomb still held from an earlier run is armed again instead of taking a second one from the
    // pool.
    if (!HeldBomb()) setBombAtLaunchPosition();
    triggerAnimation(kArmed);
    AddStepTimer([this] { OnBombArmed(); });
}

void BombLauncher::OnBombArmed() {
    if (bombLaunchingOrdered && !IsItemBelow()) {
        launchBomb();
        bombLaunchingOrdered = false;
    } else {
        bombArmed = true;
    }
}

bool BombLauncher::Release() {
    engine::GameObject* held = HeldBomb();
    if (!held) return false;
    // Passing true keeps the world position, so the bomb does not jump when it leaves the
    // launcher.
    held->transform()->SetParent(nullptr, true);
    return true;
}

void BombLauncher::launchBomb() {
    if (!Release()) return;
    // While the bomb still counts as held, so its own animation hears the launch.
    triggerAnimation(kLaunched);
    // Cleared before the next prepareBomb: the released bomb is still active, so HeldBomb would
    // return it and no new one would be taken.
    bomb = nullptr;
    AddStepTimer([this] { prepareBomb(); });
}

void BombLauncher::triggerAnimation(std::string_view trigger) {
    if (engine::GameObject* held = HeldBomb())
        if (auto* animator = held->GetComponentInChildren<engine::Animator>()) animator->SetTrigger(trigger);
    triggerAnimationOnLauncher(trigger);
}

void BombLauncher::setBombAtLaunchPosition() {
    if (!bombsPull || !launchPosition) return;
    engine::GameObject* copy = bombsPull->GetAvailableObject();
    if (!copy) return;
    // Passing true includes inactive objects, needed because the copy is activated further down.
    if (auto* animator = copy->GetComponentInChildren<engine::Animator>(true)) animator->SetSpeed(1.0f);
    engine::Transform* t = copy->transform();
    t->SetPosition(launchPosition->position());
    t->SetRotation(launchPosition->rotation());
    t->SetParent(launchPosition, true);
    // Activated once it is in place, so its OnEnable runs at the launch point and it never shows
    // at its old position.
    copy->SetActive(true);
    bomb = copy;
}

void BombLauncher::disableBomb() {
    if (engine::GameObject* held = HeldBomb()) held->SetActive(false);
    bomb = nullptr;
}

void BombLauncher::triggerAnimationOnLauncher(std::string_view trigger) {
    for (engine::Animator* animator : bombAnimations)
        if (animator) animator->SetTrigger(trigger);
}

// StopBehaviour sets kLaunched, and a trigger still pending from then would disturb the next run's
// first animation.
void BombLauncher::resetAnimation() {
    for (engine::Animator* animator : bombAnimations) {
        if (!animator) continue;
        for (std::string_view trigger : {kLaunched, kArmed, kReset}) animator->ResetTrigger(trigger);
    }
}

void BombLauncher::CheckLoaded(engine::LoadContext& ctx) const {
    if (!launchPosition) {
        ctx.field += ".launchPosition";
        ctx.Fail("the launcher needs the point its bombs are held at");
    }
    const Pull* pool = GetComponent<Pull>();
    if (!pool) ctx.Fail("the launcher needs a Pull of bombs on its object");
    engine::GameObject* made = pool->template_.Get();
    // Looks at the root of the pool's prefab and not at its children, so a Bomb placed deeper is
    // refused.
    if (!made || !made->GetComponent<Bomb>())
        ctx.FailIn(pool->template_.path(), made ? made->name : "", "the root has no Bomb, which the launcher's pool makes");
}

BV_REFLECT(BombLauncher, engine::Behaviour, BV_FIELD(BombLauncher, launchPosition), BV_FIELD(BombLauncher, bombAnimations),
           BV_FIELD(BombLauncher, avoidObjects))
