#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/TaskScheduler.h"
#include "game/core/Item.h"

namespace engine {
class Animation;
class LoadContext;
class BoxCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class AnimatorController;
class GameAttribute;
class GameController;
class CharacterParticlesController;
class ControllerEnemyRandom;
class EnemyParticlesController;
class ObstacleFall;
class ObstacleType;
class Ramp;
class WheelRotation;

// The car on the three-lane road: the player's car, and the base of both police cars.
// Player-only behaviour is chosen by the exact class (typeid == Controller), so a
// police car that derives from it never gets the player's sounds, scores or inputs.
//
// The class is split over sources along its areas: the core and ground sensing here,
// input (ControllerInput.cpp), lanes and jumps (ControllerLanes.cpp), ramps and falls
// (ControllerRamp.cpp), contacts (ControllerContacts.cpp), death and reset
// (ControllerDeath.cpp) and power-ups (ControllerPowerUps.cpp).
class Controller : public engine::Behaviour {
    BV_COMPONENT(Controller)
public:
    enum class Position { Middle = 0, Left = 1, Right = 2, Null = 3 };
    enum class DirectionInput { Null = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    using PlayerDeadEventHandler = std::function<void()>;
    using EnterTunnelEventHandler = std::function<void()>;
    using FinishCoinMultiplyEventHandler = std::function<void()>;

    // A car below this height has fallen off the road and dies like one without life.
    static constexpr float kFallLimitY = -5.0f;

    Controller();

    // Tuning.
    float speedMove = 5.0f;
    float gravity = 0.0f;
    float jumpValue = 0.0f;
    std::uint32_t groundMask = 0;
    float speedRotLane = 12.0f;
    float doubleTapDuration = 0.3f;
    float doubleTapMagnitude = 50.0f;
    glm::vec2 tapPosReset{-10000.0f, -10000.0f};
    float animationSpeed = 1.0f;
    float nullFloat = -1000000.0f;
    float forceMag = 1.0f;
    float forceMagDefault = 0.5f;
    float forceMagAir = 3.0f;
    glm::vec3 torqueMag{5.0f, 0.0f, 2.0f};
    glm::vec3 torqueMagDefault{2.5f, 0.0f, 1.0f};
    glm::vec3 torqueMagSkid{0.0f};
    float headLightsOn = 1.0f;
    float headLightsOff = 0.0f;
    bool isHeadLightsOn = true;
    float defaultGroundOffset = 0.1f;
    float currentGroundOffset = 0.1f;

    // References set by the vehicle's data.
    engine::GameObject* magnet = nullptr;
    engine::Animation* policeLights = nullptr;
    std::vector<engine::GameObject*> headLights;
    std::vector<engine::GameObject*> money;
    engine::BoxCollider* box = nullptr;

    // Found at creation.
    engine::Transform* model = nullptr;
    engine::Transform* shadow = nullptr;
    engine::Animation* anim = nullptr;
    std::vector<WheelRotation*> wheels;
    std::vector<engine::MeshRenderer*> renderers;
    AnimatorController* animatorController = nullptr;
    CharacterParticlesController* particles = nullptr;
    EnemyParticlesController* enemyParticles = nullptr;
    glm::vec3 iniShadowPos{0.0f};
    glm::quat iniShadowRot{1.0f, 0.0f, 0.0f, 0.0f};

    // Driving state.
    bool updateAction = false;
    Position positionStand = Position::Middle;
    DirectionInput directInput = DirectionInput::Null;
    Position centerOnLane = Position::Null;
    glm::vec3 direction{0.0f};
    glm::vec3 moveDir{0.0f};
    glm::vec3 parabDir{0.0f};
    bool changeLane1Half = false;
    bool changeLane2Half = false;
    bool changeLaneDetected = false;
    bool checkSideCollision = false;
    float countDeleyInput = 0.0f;
    bool sideHit = false;
    glm::vec3 hitDir{0.0f};
    engine::Transform* obstacleHit = nullptr;
    bool isGrounded = false;
    float groundHeight = -1000000.0f;
    engine::Transform* ground = nullptr;
    bool isJump = false;
    bool isTunnel = false;
    Item::TypeItem tunnelType = Item::TypeItem::Null;

    // Ramp and obstacle-fall state.
    Ramp* ramp = nullptr;
    bool rampIn = false;
    bool rampOut = false;
    bool rampPlatformIn = false;
    bool rampPlatformOut = false;
    glm::quat currRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat newRot{1.0f, 0.0f, 0.0f, 0.0f};
    float t = 0.0f;
    float tParab = 0.0f;
    bool jumpedOffRamp = false;
    bool passedPlatform = false;
    bool jumpedPlatform = false;
    bool rampCancel = false;
    bool obstacleFall = false;

    // Input state.
    bool keyInput = false;
    bool touchInput = true;
    bool activeInput = false;
    glm::vec2 currentPos{0.0f};
    glm::vec2 tapPos{-10000.0f, -10000.0f};
    glm::vec2 tapPosAnt{-10000.0f, -10000.0f};
    float tapTime = 0.0f;
    int fingerID = 0;

    // The last police car touched.
    std::string enemyHit;
    float enemyHitTime = 0.0f;

    // Power-up state.
    float sprintTime = 0.0f;
    float magnetTime = 0.0f;
    float scoreMultiplyTime = 0.0f;
    float coinMultiplyTime = 0.0f;
    float billMultiplyTime = 0.0f;
    float jumpTime = 0.0f;
    float shieldTime = 0.0f;
    float boosterTime = 0.0f;
    bool isMultiply = false;
    bool isCoinMultiply = false;
    bool isBillMultiply = false;
    bool isDoubleJump = false;
    bool isShield = false;
    bool isFullMultiply = false;
    engine::TaskHandle sprintDuration;

    float headLightsTime = 0.0f;
    float updateLightT = 0.0f;

    // Notifications.
    engine::Event<> OnPlayerDead;
    engine::Event<> OnEnterTunnel;
    static engine::Event<> OnCoinMultiplierFinish;

    // Overridable operations, in slot order.
    virtual void GetItem(Item* it);
    virtual void EnableUpdateAction();
    virtual void UpdateAction();
    virtual void UpdateSpeed();
    virtual void EnemyHit(engine::Transform* other);
    virtual void UpdateHeadLights();

    // Race start.
    void InitPlayer();
    void StartRace();
    engine::Task WaitStart();
    void DisableUpdateAction();

    // Ground sensing.
    void SetCharacterToGround();
    void UpdateGroundInfo();
    bool IsGrounded() const;
    float GetGroundHeight() const;
    engine::Transform* GetGround() const;
    bool IsOnFloor();

    // Box queries.
    glm::vec3 GetBoxCenter();
    glm::vec3 GetBoxSize();
    glm::vec3 GetBoxHalfSize();
    glm::vec3 GetBoxMax();
    glm::vec3 GetBoxMin();
    engine::BoxCollider* GetBoxCollider();
    bool InsideBounds(float x, float y, float z);

    // Model and shadow.
    engine::Transform* GetModel() const;
    engine::Transform* GetShadow() const;
    void InitModel();
    void ResetShadow();

    // Lights, pilot and animation.
    void TurnPoliceLightsOn();
    void TurnPoliceLightsOff();
    void TurnHeadLightsOn();
    void TurnHeadLightsOff();
    void EnablePilot();
    void DisablePilot();
    void Animation(float speed);
    void UpdateAnimationSpeed(float speed);
    float GetAnimationSpeed() const;
    AnimatorController* GetAnimatorController() const;

    // Small queries and setters.
    void SetPositionStand(Position position);
    Position GetPositionStand() const;
    float GetCurrentLaneX() const;
    bool IsChangingLane() const;
    bool IsCenteredOnLane() const;
    bool IsTunnel() const;
    bool IsRamp() const;
    bool PhysicsEnabled() const;
    void SetForceMag(float value);
    float GetForceMagAir() const;
    void SetTorqueMag(float x, float y, float z);
    glm::vec3 GetTorqueMagSkid() const;

    // Input.
    void KeyInput();
    void TouchInput();
    bool TouchBegan() const;
    bool FingerChanged() const;
    bool TouchEnded() const;
    bool Touching() const;
    void ResetTap();
    void EnableInput();
    void BlockInput();
    void SendInput();
    void RemoveInput();

    // Lanes, jumps and side collisions.
    void CheckLane();
    void MoveForward();
    void Move(float x, float y, float z);
    void CheckJump();
    void JumpStart();
    void JumpEnd();
    void Jump();
    void JumpSeccond();
    void QuickGround();
    void CheckSideCollision();
    bool IsSideCollision() const;
    engine::Transform* CheckFrontObstacle(const glm::vec3& origin, float maxD, float minD);
    bool FrontObstacleCondition(const glm::vec3& origin, const glm::vec3& myMin, const glm::vec3& myMax,
                                ObstacleType* it);
    bool IsTutorialObstacleNear();
    bool IsTutorialObstacleNearCondition(const glm::vec3& myMin, const glm::vec3& myMax, Item* it);
    Item* ObstacleInsideBounds();

    // Ramps and obstacle falls.
    void TriggerRampIn(Ramp* r);
    void TriggerRampOut(Ramp* r);
    void RampIn();
    void RampOut();
    void UpdateRamp();
    void UpdateRampIn();
    void UpdateRampOut();
    bool PassedGroundRamp() const;
    bool WaitForJumpOffRamp();
    bool WaitForJumpOffPlatform();
    void LandedOnPlatform();
    void ParabJump(float speedJump);
    void ParabolicMove(float factor);
    void RampReset();
    void RampCancel();
    void ObstacleFall(::ObstacleFall* obs);
    void UpdateObstacleFall();
    void ObstacleFallReset();

    // Contacts and police hits.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void AddEnemyScoreAndCoins(float scoreAdd, int coinsAdd, ControllerEnemyRandom* enemy);

    // Death, save-me wait and reset.
    engine::Task Dead();
    engine::Task MoveBack();
    engine::Task Flashing();
    void UpdateDeadShadow();
    void EnablePhysics();
    void DisablePhysics();
    void StopItems();
    // Back at the save-me start in the middle lane, power-ups ended, every task stopped.
    void Reset();

    // Power-ups. Each timed one runs a single countdown on the car (a restart replaces it)
    // that advances only while the race is live and unpaused.
    void Sprint(float speed, float time);
    // The sprint's countdown and its wind-down of view and speed; its handle is sprintDuration.
    engine::Task CancelSprint();
    void PerformImpulse();
    bool IsInTutorialNitroStep() const;
    // Nitro charges not spent in the race go back to the stock.
    void ResetImpulses();
    void Magnet(float time);
    void Multiply(float time);
    void CoinMultiply(float time);
    void BillMultiply(float time);
    void JumpDouble(float time);
    void StartShield();
    void StartTemporaryShield(float time);
    void CancelShield();
    void DecreaseShieldHits();
    void ResetShields();
    void FullMultiply();
    void EndFullMultiply();
    void ResetCoinMultiply();
    void ResetBillMultiply();
    void ResetPowerUps();
    void ResetBoosters();
    int NumItemsWithTimeBarActive() const;
    bool IsSprintActive() const;
    bool IsMagnetActive() const;
    bool IsMultiplyActive() const;
    bool IsCoinMultiplyActive() const;
    bool IsBillMultiplyActive() const;
    bool IsShieldActive() const;
    bool IsTemporaryShieldActive() const;
    bool IsFullMultiplyActive() const;

    void Awake() override;
    void Update() override;
    // Every car from data has its model with a shadow, its box and its body: the driving
    // reads all four without asking.
    void CheckLoaded(engine::LoadContext& ctx) const;

protected:
    bool IsPlayerCar() const;
    // At most once a second: head lights on by night, off by day.
    void UpdateHeadLightsByNight();
    void SetCarHeight(float y);

private:
    void SetHeadLights(bool on);
    // The tutorial's slow-down near its obstacle, and the jump step's input gate.
    void PaceTutorial(const GameController& run, GameAttribute& race);
    void BeginLaneChange(Position lane);
    // Sideways motion, half-way flags, arrival and heading towards positionStand.
    void SteerTowardsLane();
    // The bounce-back after a side hit.
    void BounceTo(Position lane);
    // One of the item's crash test points lies inside the car's box.
    bool ItemPointInside(Item& it);
    // Heard always from the player's car, from a police car only near the player.
    void PlayCarSound(std::string_view name);

    // Ramp helpers: a touched ramp trigger, the ride along the slope's top, the landings.
    void TouchRamp(Ramp& r);
    void FollowRampSurface();
    void LandFromRamp(float score, std::string_view text);
    void LandingEffects();
    // The animator driver's run or fall clip (with one), and the legacy clip at full speed.
    void RunAnimation();
    void FallAnimation();
    void LevelOnGround();

    // Power-up helpers.
    using PowerUpEnd = void (Controller::*)();
    // Steps `time` once a frame while the race is live and unpaused, then runs `end`.
    engine::Task PowerUpCountdown(float Controller::*time, bool showsOnBoosterBar, PowerUpEnd end);
    void RestartCountdown(const char* name, float Controller::*time, bool showsOnBoosterBar, PowerUpEnd end);
    void AddItemBonus();
    // The sprint's wind-down of the race speed, by steps, down to the normal speed.
    static bool AboveNormalSpeed();
    static void SlowDown();
    void EndMagnet();
    void EndMultiply();
    void EndDoubleJump();
    void EndTemporaryShield();
    void StopNitroLook();

    // Contacts, death and save-me helpers
    void HitCar(engine::GameObject& car, float now);
    void SetRenderersEnabled(bool on);
    void OnDisable() override;
};
