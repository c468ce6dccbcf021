#pragma once

#include <glm/glm.hpp>

#include "game/player/Controller.h"

// A police car launched ahead of the player that slows until the player reaches it and
// then keeps pace; the large police car is one too (isEnemyRandomXL). The spawn-spot
// check against the road's obstacles, the lane decisions and the crash throw come with
// the obstacles and the police subsystem.
class ControllerEnemyRandom : public Controller {
    BV_COMPONENT(ControllerEnemyRandom)
public:
    // Distance ahead of the player at which a launched car appears.
    static constexpr float kLaunchAhead = 55.0f;

    bool isEnemyRandomXL = false;
    float speedAdd = 0.0f;  // the per-frame speed step, set by EnableAt
    bool running = false;
    bool reachingPlayer = true;
    float zReach = 0.0f;
    float zPlayer = 0.0f;
    float reachedPlayerTime = 0.0f;

    // Shows the car at `position`, ready to be launched but not running.
    void EnableAt(const glm::vec3& position);
    bool isAvailable() const;
    // Launches the car ahead of the player; false when it is busy.
    bool Run();
    bool IsRunning() const { return running; }
    bool IsReachingPlayer() const { return reachingPlayer; }
    // Stops the car; otherMax is the top corner of what it hit (zero for nothing).
    void Stop(const glm::vec3& otherMax);
    void Disable();
    // The coins the car carries fly to the player; it carries none yet.
    void GiveCoin();

    // Touched items only count while the car drives in the race.
    void GetItem(Item* it) override;
    void EnableUpdateAction() override;
    void UpdateAction() override;
    void UpdateSpeed() override;
    // A touch of another car stops this one.
    void EnemyHit(engine::Transform* other) override;
    void UpdateHeadLights() override;

private:
    Position ChooseLane() const;
    void CloseIn(float runSpeed, float playerZ);
    void KeepPace(float runSpeed);

public:
    // The crossing block where this car is to stop, written by the crossing cars that see it near.
    engine::Handle<class Building> crossRoad;
};
