#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "game/core/services/TimeOutEventHandler.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Pull;

// Holds a bomb from its pool at the launch point, arms it 0.4 s later and lets it go when
// the boss orders a launch, unless something on `avoidObjects` lies below; 0.4 s after a
// release the next bomb is taken, so at most one goes every 0.8 s. Its timers count only
// running play. The released bomb's own animation carries it from where it was let go.
class BombLauncher : public engine::Behaviour {
    BV_COMPONENT(BombLauncher)
public:
    static constexpr float kStepSeconds = 0.4f;
    static constexpr float kBelowReach = 10.0f;

    engine::Transform* launchPosition = nullptr;
    std::vector<engine::Animator*> bombAnimations;
    std::uint32_t avoidObjects = 0;
    Pull* bombsPull = nullptr;
    engine::Handle<engine::GameObject> bomb;
    bool bombArmed = false;
    bool bombLaunchingOrdered = false;

    void StartBehaviour();
    void OrderBombLaunching();
    // A ray straight down from the launcher, obstacle triggers included.
    bool IsItemBelow() const;
    void StopBehaviour();

    // The held bomb; one the pool has switched off counts as none.
    engine::GameObject* HeldBomb() const;

    // Overridable operations, in slot order.
    virtual void launchBomb();
    virtual void prepareBomb();
    virtual void OnBombArmed();
    virtual void triggerAnimation(std::string_view trigger);

    void Start() override;
    void OnDisable() override;

    void CheckLoaded(engine::LoadContext& ctx) const;

protected:
    void setBombAtLaunchPosition();
    // A 0.4 s step of the cycle; the lambdas capture only `this`, so no handler needs the heap.
    void AddStepTimer(Orvane::Timer::TimeOutEventHandler step);
    void triggerAnimationOnLauncher(std::string_view trigger);
    // Lets the held bomb go where it is; true when there was one.
    bool Release();

private:
    void disableBomb();
    void resetAnimation();
    void RemoveTimers();
};
