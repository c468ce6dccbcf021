#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Handle.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"
#include "game/core/services/TimeOutEventHandler.h"
#include "game/opponents/BossBehaviour.h"

class BombLauncher;
class EnemyPerception;
class MovementController;
class RandomMovementBehaviour;

namespace Orvane::Timer {
class TimerManager;
}

// A boss that shows up ahead over the middle lane at half the run speed, holds its distance
// once the player has closed in, wanders between lanes and orders a bomb every interval for a
// time its level gives, then flees at twice the run speed, leaves its reward 1.5 s into the
// flight and reports its defeat once far enough ahead. Its parts sit on the same object.
class BomberBossBehaviour : public BossBehaviour {
    BV_COMPONENT(BomberBossBehaviour)
public:
    static constexpr float kApproachMultiplier = 0.5f;
    static constexpr float kFlightMultiplier = 2.0f;
    static constexpr float kEntranceBand = 5.0f;
    static constexpr float kRewardDelay = 1.5f;
    static constexpr float kMusicFade = 1.0f;

    engine::AnimationCurve bossDurationOverDifficultyLevel;
    engine::AnimationCurve timeBetweenBombLaunchesOverDifficultyLevel;
    engine::PrefabRef rewardPrefab;
    std::vector<engine::GameObject*> fleeFromPlayerParticles;
    RandomMovementBehaviour* randomMovementBehaviour = nullptr;
    MovementController* movementController = nullptr;
    EnemyPerception* perception = nullptr;
    BombLauncher* bombLauncher = nullptr;
    engine::Handle<Orvane::Timer::TimerManager> timerManager;
    engine::Handle<Controller> player;
    bool bossDefeated = false;
    bool bossStarted = false;

    bool BossStarted() const { return bossStarted; }
    // The one reward copy, made by OnStart and left on the road at each flight.
    engine::GameObject* Reward() const { return reward_; }

    void OnStart() override;
    void activateBoss() override;
    void updateAction() override {}
    void OnPlayerDead() override;
    void OnPlayerUsedSaveMe() override;
    void abortBehaviour() override;
    virtual void setReward();

    void OnDisable() override;

    void CheckLoaded(engine::LoadContext& ctx) const;

protected:
    // The reward placed at the boss, inactive, for setReward to show.
    engine::GameObject* PlaceReward();

private:
    void StartBehaviour();
    void launchBomb();
    void OnBossMaximunTimeReached();
    void FleeFromPlayer();
    void BossDefeated();
    void playBossEntrance();
    void behaviourFinished();
    void Stop();
    void DropReward();
    // Lambdas that capture only `this`: small enough for the handler to hold without the heap.
    void AddTimer(float seconds, Orvane::Timer::TimeOutEventHandler callback);
    void SetFlightEffects(bool on);
    float Evaluate(const engine::AnimationCurve& curve) const;

    engine::Handle<engine::GameObject> reward_;
    bool rewardPending_ = false;
};
