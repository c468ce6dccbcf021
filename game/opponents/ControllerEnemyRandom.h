#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "game/player/Controller.h"

class ObstacleType;

// A police car launched ahead of the player that slows until the player reaches it, keeps
// pace for a while, dodges obstacles and other cars, and is stopped (crashed) by the player,
// by an obstacle, by another car or by being left behind; after the player's death it skids
// out. The large police car is one too (isEnemyRandomXL). The pool owns every such car.
//
// The source is split along its areas: launch, speed, stop and coins here; the lane choice
// and its look-ahead in ControllerEnemyRandomLanes.cpp.
class ControllerEnemyRandom : public Controller {
    BV_COMPONENT(ControllerEnemyRandom)
public:
    // Distance ahead of the player at which a launched car appears.
    static constexpr float kLaunchAhead = 55.0f;
    // A coin flight that has not reached the player by then ends there.
    static constexpr float kCoinFlightLimit = 3.0f;

    ControllerEnemyRandom();

    // Tuning.
    bool isEnemyRandomXL = false;
    bool randomMoves = false;
    std::vector<engine::GameObject*> giveCoin;
    float visibleDist = 5.0f;
    float minDist = 0.0f;
    float distCheckCharacter = 1.0f;
    float distCheckBackCharacter = 5.0f;

    // Run state.
    float visibleDistDual = 0.0f;
    float speedAdd = 0.0f;  // the per-frame speed step, set by EnableAt
    bool running = false;
    bool reachingPlayer = true;
    bool reachingPlayerBlocked = false;
    float zReach = 0.0f;
    float zPlayer = 0.0f;
    float reachedPlayerTime = 0.0f;
    bool midCheckLeft = false;
    DirectionInput directInputNext = DirectionInput::Null;
    bool overContainer = false;
    bool deadPhysics = true;
    bool stopByPlayer = false;
    float speedEnd = -1.0f;
    float angleSkid = 0.0f;
    float skidTime = -1.0f;
    float skidWait = 0.0f;
    std::vector<glm::vec3> coinPosIni;
    std::vector<glm::vec3> coinScaleIni;
    bool coinInitialized = false;

    // Shows the car at `position`, ready to be launched but not running.
    void EnableAt(const glm::vec3& position);
    bool isAvailable() const;
    // Launches the car ahead of the player; false when it is busy or its spot is taken.
    bool Run();
    // Whether a car may appear at `pos`: no obstacle, pooled car or large car is too near.
    bool ValidatePos(const glm::vec3& pos);
    bool IsRunning() const { return running; }
    bool IsReachingPlayer() const { return reachingPlayer; }
    // Stops the car; otherMax is the top corner of what it hit (zero for nothing).
    void Stop(const glm::vec3& otherMax);
    void Disable();
    // The carried coins fly to the player, one after another.
    void GiveCoin();

    // Touched items only count while the car drives in the race.
    void GetItem(Item* it) override;
    void EnableUpdateAction() override;
    void UpdateAction() override;
    void UpdateSpeed() override;
    // A touch of another car stops this one.
    void EnemyHit(engine::Transform* other) override;
    void UpdateHeadLights() override;

    // Lane choice and look-ahead.
    void IAInput();
    ObstacleType* CheckFrontObstacle(const glm::vec3& origin, bool isCurrentLane);
    bool CheckSideObstacle(const glm::vec3& origin);
    bool CheckCharacter(Position lane, float dist);
    bool CheckBackCharacter(Position lane, float dist);
    bool FixPlayerBlocked();
    bool OverContainer();
    bool CheckFrontEmptyContainer(const glm::vec3& origin, float distAtFront);
    ObstacleType* CheckFrontRamp(const glm::vec3& origin);

    void Update() override;
    // A random car is an obstacle with effects: it needs its Enemy, its effects and its coins.
    void CheckLoaded(engine::LoadContext& ctx) const;

    // The crossing block near which this car is; written by the crossing cars, read by nothing.
    engine::Handle<class Building> crossRoad;

private:
    Position ChooseLane() const;
    void CheckLeftBehind();
    void ReachingPlayer();
    void FixHeight();
    float RoadHeight();
    void CloseIn(float runSpeed, float playerZ);
    void KeepPace(float runSpeed);
    void SkidOut();
    void ResetCoins();
    engine::Task UseAbsorb(int k);

    // Lane-choice helpers.
    glm::vec3 LanePoint(Position lane) const;
    bool FrontObstacleCondition(const glm::vec3& origin, bool isCurrentLane, float nearZ, float farZ,
                                ObstacleType& it);
    bool SideObstacleCondition(const glm::vec3& origin, ObstacleType& it);
    bool IsBlocking(const ObstacleType& it) const;
    bool BlockedAt(Position lane);
    void ChooseFromSide(Position middleward, DirectionInput towards, Position farLane);
    void ChooseFromMiddle();
    // Calls `visit(car)` for the player's car, then every other running police car of the run.
    template <class F> void ForEachNearCar(F&& visit);
};
