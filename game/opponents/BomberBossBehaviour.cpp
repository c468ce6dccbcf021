/*
 * Runs a boss encounter as a chain of perception events and timers. activateBoss places the boss
 * ahead and subscribes to the distance events; playBossEntrance changes the music, and
 * StartBehaviour begins the attack. A duration timer then leads to the flight, the reward and
 * BossDefeated. The timers share this object as owner, so behaviourFinished cancels them together,
 * and steps that add new ones must come after it. Stop can end the encounter at any stage.
 */
#include "game/opponents/BomberBossBehaviour.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TimerManager.h"
#include "game/opponents/BombLauncher.h"
#include "game/opponents/EnemyPerception.h"
#include "game/opponents/LanePosition.h"
#include "game/opponents/MovementController.h"
#include "game/opponents/RandomMovementBehaviour.h"
#include "game/player/Controller.h"

namespace {

void ChangeMusic(std::string_view music) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->ChangeMusicTo(music, BomberBossBehaviour::kMusicFade);
}

}  // namespace

void BomberBossBehaviour::OnStart() {
    randomMovementBehaviour = GetComponent<RandomMovementBehaviour>();
    movementController = GetComponent<MovementController>();
    bombLauncher = GetComponent<BombLauncher>();
    perception = GetComponent<EnemyPerception>();
    timerManager = Orvane::Timer::TimerManager::Instance();
    // Made once and kept inactive; later flights move this same copy. Without a prefab reward_
    // stays null and PlaceReward returns null.
    if (engine::GameObject* made = rewardPrefab.Get() ? engine::Instantiate(rewardPrefab.Get()) : nullptr) {
        made->SetActive(false);
        reward_ = made;
    }
}

// Read afresh for each timer, so a changed difficulty affects the next bomb interval but not a
// duration already running.
float BomberBossBehaviour::Evaluate(const engine::AnimationCurve& curve) const {
    return curve.Evaluate(static_cast<float>(difficulty));
}

void BomberBossBehaviour::AddTimer(float seconds, Orvane::Timer::TimeOutEventHandler callback) {
    if (auto* timers = timerManager.get()) timers->AddTimer(seconds, std::move(callback), this, false);
}

void BomberBossBehaviour::SetFlightEffects(bool on) {
    for (engine::GameObject* effect : fleeFromPlayerParticles)
        if (effect) effect->SetActive(on);
}

void BomberBossBehaviour::activateBoss() {
    // Clears timers, subscriptions and parts left by an earlier encounter before anything new is
    // set up.
    Stop();
    bossDefeated = false;
    SetFlightEffects(false);
    const GameController* run = GameController::Instance();
    player = run ? run->GetPlayerController() : nullptr;
    const float playerZ = player ? player->transform()->position().z : 0.0f;
    transform()->SetPosition({run ? run->GetMiddleLaneX() : 0.0f, initialHeight, playerZ + initialDistanceToPlayer});
    if (movementController) {
        movementController->PlaceOnLane(LanePosition::Middle);
        movementController->SetIsRunning(true);
        // Slower than the run, so the player closes the gap until the minimum distance is reached.
        movementController->SetSpeedMultiplier(kApproachMultiplier);
    }
    if (!perception) return;
    // An approach aborted before the attack leaves these subscribed: the next one would attack twice.
    perception->OnEnemyReachedMinimunDistanceToPlayer.Remove(this, &BomberBossBehaviour::StartBehaviour);
    perception->OnEnemyIsInCustomRange.Remove(this, &BomberBossBehaviour::playBossEntrance);
    perception->OnEnemyReachedMinimunDistanceToPlayer.Add(this, &BomberBossBehaviour::StartBehaviour);
    perception->StartBehaviour();
    const float near = perception->MinimunDistanceToPlayer();
    // The band lies just beyond the attack distance: with a minimum of 20 it spans 20 to 25, so
    // the closing player meets the entrance before the attack.
    perception->setCustomRange(near, near + kEntranceBand);
    perception->OnEnemyIsInCustomRange.Add(this, &BomberBossBehaviour::playBossEntrance);
}

void BomberBossBehaviour::playBossEntrance() {
    ChangeMusic("BossMusic");
    if (!perception) return;
    // Range and subscription are both dropped, so the entrance plays once per activation.
    perception->removeCustomRange();
    perception->OnEnemyIsInCustomRange.Remove(this, &BomberBossBehaviour::playBossEntrance);
}

// Called by perception at the minimum distance. The lower-case startBehaviour is a different
// method, inherited from the base class.
void BomberBossBehaviour::StartBehaviour() {
    startBehaviour();
    if (randomMovementBehaviour) randomMovementBehaviour->InitBehaviour();
    if (movementController) movementController->SetSpeedMultiplier(1.0f);
    // Unsubscribed at once, since reaching the minimum distance again would start a second set of
    // timers.
    if (perception) perception->OnEnemyReachedMinimunDistanceToPlayer.Remove(this, &BomberBossBehaviour::StartBehaviour);
    if (bombLauncher) bombLauncher->StartBehaviour();
    AddTimer(Evaluate(bossDurationOverDifficultyLevel), [this] { OnBossMaximunTimeReached(); });
    // The first order comes one interval into the attack. With a duration of 20 s and an interval
    // of 3 s, orders fall at about 3, 6, 9, 12, 15 and 18 s.
    AddTimer(Evaluate(timeBetweenBombLaunchesOverDifficultyLevel), [this] { launchBomb(); });
    bossStarted = true;
}

void BomberBossBehaviour::launchBomb() {
    if (bossDefeated) return;
    // With something below, this turn is skipped without leaving an order pending in the launcher;
    // the timer added next tries again one interval later.
    if (bombLauncher && !bombLauncher->IsItemBelow()) bombLauncher->OrderBombLaunching();
    AddTimer(Evaluate(timeBetweenBombLaunchesOverDifficultyLevel), [this] { launchBomb(); });
}

// The order matters: behaviourFinished removes this object's timers and the BossDefeated
// subscription, so the reward timer set by FleeFromPlayer and the subscription at the end must
// follow it. Perception keeps running, because its maximum distance event ends the flight.
void BomberBossBehaviour::OnBossMaximunTimeReached() {
    bossDefeated = true;
    stopBehaviour();
    behaviourFinished();
    ChangeMusic("MainMusic");
    FleeFromPlayer();
    if (perception) perception->OnEnemyReachedMaximunDistanceToPlayer.Add(this, &BomberBossBehaviour::BossDefeated);
}

void BomberBossBehaviour::FleeFromPlayer() {
    SetFlightEffects(true);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play("FleeFromPlayer");
    // Tells BossDefeated that the reward is still owed if the boss gets far enough away before the
    // delay is over.
    rewardPending_ = true;
    AddTimer(kRewardDelay, [this] { DropReward(); });
    if (movementController) movementController->SetSpeedMultiplier(kFlightMultiplier);
}

void BomberBossBehaviour::DropReward() {
    rewardPending_ = false;
    setReward();
}

void BomberBossBehaviour::BossDefeated() {
    if (perception) {
        perception->OnEnemyReachedMaximunDistanceToPlayer.Remove(this, &BomberBossBehaviour::BossDefeated);
        perception->StopBehaviour();
    }
    // Dropped later, it would appear under the parked boss, below the road.
    if (rewardPending_) {
        // Removes the waiting timer first, or DropReward would run a second time.
        if (auto* timers = timerManager.get()) timers->RemoveAllTimersFrom(this);
        DropReward();
    }
    // Raised last, when the reward has been placed and perception stopped, so listeners find the
    // encounter complete.
    RaiseBossDefeatedEvent();
}

engine::GameObject* BomberBossBehaviour::PlaceReward() {
    engine::GameObject* bag = reward_;
    if (!bag) return nullptr;
    // Switched off first, so a bag still showing from an earlier flight is activated anew by
    // setReward instead of just being moved.
    bag->SetActive(false);
    bag->transform()->SetParent(nullptr, true);
    bag->transform()->SetPosition(transform()->position());
    bag->transform()->SetRotation(transform()->localRotation());
    return bag;
}

void BomberBossBehaviour::setReward() {
    if (engine::GameObject* bag = PlaceReward()) bag->SetActive(true);
}

// Can be called at any stage, as each part is tested for null. Clearing rewardPending_ along with
// the timers means an encounter cut short during the flight leaves no reward. Perception is left
// running; Stop ends that as well.
void BomberBossBehaviour::behaviourFinished() {
    if (auto* timers = timerManager.get()) timers->RemoveAllTimersFrom(this);
    rewardPending_ = false;
    if (perception) perception->OnEnemyReachedMaximunDistanceToPlayer.Remove(this, &BomberBossBehaviour::BossDefeated);
    if (randomMovementBehaviour) randomMovementBehaviour->StopBehaviour();
    if (bombLauncher) bombLauncher->StopBehaviour();
}

// Ends the encounter early: it neither raises the defeat event nor changes the music itself.
void BomberBossBehaviour::Stop() {
    behaviourFinished();
    if (perception) perception->StopBehaviour();
}

void BomberBossBehaviour::OnPlayerDead() { Stop(); }

void BomberBossBehaviour::OnPlayerUsedSaveMe() { Stop(); }

void BomberBossBehaviour::abortBehaviour() { Stop(); }

void BomberBossBehaviour::OnDisable() { behaviourFinished(); }

namespace {

// A duration or interval of 0 or less never fires: the boss would never leave, or never bomb.
void CheckSecondsCurve(const engine::AnimationCurve& curve, const char* field, engine::LoadContext& ctx) {
    engine::LoadContext::SubField part(ctx, field);
    if (curve.keys().empty()) ctx.Fail("needs at least one key: the boss's seconds per level");
    const float last = curve.keys().back().time;
    // Tests whole levels from 1 up to the last key, and level 1 at least: a last key at 3 tests 1,
    // 2 and 3, one at 2.7 tests 1 and 2, and one at 0 still tests 1.
    for (int level = 1; static_cast<float>(level) <= std::max(last, 1.0f); ++level) {
        const float seconds = curve.Evaluate(static_cast<float>(level));
        // Written as a negation so that a NaN, for which every comparison is false, is refused
        // too.
        if (!(seconds > 0.0f))
            ctx.Fail("must be above 0 at every level; level " + std::to_string(level) + " gives " + std::to_string(seconds));
    }
}

}  // namespace

void BomberBossBehaviour::CheckLoaded(engine::LoadContext& ctx) const {
    CheckSecondsCurve(bossDurationOverDifficultyLevel, ".bossDurationOverDifficultyLevel", ctx);
    CheckSecondsCurve(timeBetweenBombLaunchesOverDifficultyLevel, ".timeBetweenBombLaunchesOverDifficultyLevel", ctx);
    if (rewardPrefab.empty()) {
        ctx.field += ".rewardPrefab";
        ctx.Fail("the boss needs the reward it leaves on the road");
    }
    // Names the absent component in the message, so the data's author knows what to add. At run
    // time the parts are null-checked, so without this check a boss lacking one would quietly skip
    // that part of its behaviour.
    auto requirePart = [&](bool present, const char* part) {
        if (present) return;
        ctx.Fail(std::string("the boss needs its ") + part + " on its object");
    };
    requirePart(GetComponent<RandomMovementBehaviour>() != nullptr, "RandomMovementBehaviour");
    requirePart(GetComponent<MovementController>() != nullptr, "MovementController");
    requirePart(GetComponent<BombLauncher>() != nullptr, "BombLauncher");
    requirePart(GetComponent<EnemyPerception>() != nullptr, "EnemyPerception");
}

BV_REFLECT(BomberBossBehaviour, BossBehaviour, BV_FIELD(BomberBossBehaviour, bossDurationOverDifficultyLevel),
           BV_FIELD(BomberBossBehaviour, timeBetweenBombLaunchesOverDifficultyLevel),
           BV_FIELD(BomberBossBehaviour, rewardPrefab), BV_FIELD(BomberBossBehaviour, fleeFromPlayerParticles))
