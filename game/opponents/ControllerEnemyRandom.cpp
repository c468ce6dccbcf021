/*
 * Runs a pooled police car that is set down ahead of the player, lets the player catch up and then
 * keeps pace. Run checks the spot and resets the state of the last use; UpdateSpeed chooses
 * between CloseIn, KeepPace and, once life is gone, SkidOut. A hit, a finished skid, being left
 * behind and Disable all pass through Stop, which normally hands the car to physics. The car can
 * be launched again once it is neither running nor in physics. Its coins fly to the player in
 * tasks of their own.
 */
#include "game/opponents/ControllerEnemyRandom.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyManager.h"
#include "game/opponents/EnemyParticlesController.h"
#include "game/opponents/PoliceSkid.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterParticlesController.h"
#include "game/track_contents/CoinSoundManager.h"

namespace {

constexpr float kLeftBehind = 5.0f;        // behind the chase camera
constexpr float kMagnetReach = 30.0f;      // ahead of the player
constexpr float kSkidEndSpeed = 5.0f;
constexpr float kSkidSlowdown = 50.0f;     // of the skid's start speed per step
constexpr float kSkidTurn = 10.0f;
constexpr float kCoinGap = 0.08f;          // between two coins leaving
constexpr float kCoinShrinkNear = 1.5f;
constexpr float kCoinLift = 0.5f;

Controller* Player() {
    const GameController* run = GameController::Instance();
    return run ? run->GetPlayerController() : nullptr;
}

void SetAudio(engine::Component& car, bool on) {
    if (auto* sound = car.GetComponent<engine::AudioSource>()) sound->SetEnabled(on);
}

}  // namespace

ControllerEnemyRandom::ControllerEnemyRandom() {
    RegisterTask<int>("UseAbsorb", [this](int k) { return UseAbsorb(k); });
}

void ControllerEnemyRandom::EnableAt(const glm::vec3& position) {
    // Recorded once, before a flight has moved or shrunk the coins; ResetCoins puts them back to
    // these values.
    if (!coinInitialized) {
        for (const engine::GameObject* coin : giveCoin) {
            coinPosIni.push_back(coin->transform()->localPosition());
            coinScaleIni.push_back(coin->transform()->localScale());
        }
        coinInitialized = true;
    }
    visibleDistDual = visibleDist * 1.5f;
    speedAdd = GameController::Instance()->speedAdd * 4.0f;
    transform()->SetPosition(position);
    gameObject()->SetActive(true);
}

// A wreck is no longer running but stays taken until its physics is switched off, so it is not
// moved away in view.
bool ControllerEnemyRandom::isAvailable() const { return !running && !PhysicsEnabled(); }

Controller::Position ControllerEnemyRandom::ChooseLane() const {
    const GameController* run = GameController::Instance();
    // The tutorial fixes the lane by its progress: right up to and including the "enemy" step,
    // left after it.
    if (run->IsDoingTutorial())
        return run->GetTutorialStepInd("enemy") >= run->tutorialStep ? Position::Right : Position::Left;
    switch (engine::Random::Range(0, 3)) {
        case 0: return Position::Right;
        case 1: return Position::Left;
        default: return Position::Middle;
    }
}

float ControllerEnemyRandom::RoadHeight() { return GetBoxSize().y * 0.5f - GetBoxCenter().y; }

bool ControllerEnemyRandom::Run() {
    if (!isAvailable()) return false;
    const float playerZ = Player()->transform()->position().z;
    positionStand = ChooseLane();
    engine::Transform* t = transform();
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 spot{GetCurrentLaneX(), RoadHeight(), playerZ + kLaunchAhead};
    // A refusal leaves the car in its old place and still available, so the launch can be tried
    // again. Lane and rotation have already changed by then.
    if (!ValidatePos(spot)) return false;
    t->SetPosition(spot);
    if (particles) particles->DisableAll();
    obstacleHit = nullptr;
    stopByPlayer = false;
    enemyHit.clear();
    SetAudio(*this, true);
    deadPhysics = true;
    // These values mean "not set yet" to SkidOut, which fills in each of them once per skid.
    speedEnd = -1.0f;
    angleSkid = 0.0f;
    skidTime = -1.0f;
    forceMag = forceMagDefault;
    UpdateAnimationSpeed(1.0f);
    zPlayer = playerZ;
    // The mark at which the player counts as having caught up, with a small random offset; CloseIn
    // moves it along with the player.
    zReach = playerZ + static_cast<float>(engine::Random::Range(0, 2));
    ResetShadow();
    RampReset();
    reachingPlayer = true;
    reachingPlayerBlocked = false;
    TurnHeadLightsOn();
    TurnPoliceLightsOn();
    running = true;
    ResetCoins();
    StartCoroutine(WaitStart());
    return true;
}

void ControllerEnemyRandom::ResetCoins() {
    // Flights still under way must end first, or they would go on moving and hiding the coins put
    // back here.
    StopCoroutine("UseAbsorb");
    // Bounded by both lists, because coinPosIni stays empty until EnableAt has run; nothing is
    // touched then.
    for (std::size_t k = 0; k < giveCoin.size() && k < coinPosIni.size(); ++k) {
        engine::Transform* coin = giveCoin[k]->transform();
        coin->SetLocalPosition(coinPosIni[k]);
        coin->SetLocalScale(coinScaleIni[k]);
        giveCoin[k]->SetActive(true);
    }
}

bool ControllerEnemyRandom::ValidatePos(const glm::vec3& pos) {
    const GameController* run = GameController::Instance();
    const float length = GetBoxSize().z;
    bool taken = false;
    if (PatternSystem* road = PatternSystem::Instance()) {
        road->GetActiveObstacles().ForEach([&](engine::GameObject* go) {
            const auto* it = go ? go->GetComponent<ObstacleType>() : nullptr;
            // Once a blocking obstacle has been found, the rest of the visit does nothing, so the
            // result cannot be overwritten by a later one.
            if (taken || !it || !IsBlocking(*it)) return;
            // Clearance is measured in car lengths. For a car 4 long, an ordinary blocking
            // obstacle rules out the 40 units before it and the 20 after it; one that falls rules
            // out 80 on either side.
            float before = 10.0f * length;
            float after = 5.0f * length;
            if (it->HasObstacleFall()) {
                before = after = 20.0f * length;
            } else if (it->itemType == Item::TypeItem::Cross_Moving_Obstacle) {
                // The margins for a crossing obstacle come from the run's crossing distances, with
                // 10 units added, and not from the car's length.
                before = run->nearCrossDistBefore + 10.0f;
                after = run->nearCrossDistAfter + 10.0f;
            }
            const glm::vec3 lo = it->GetBoxMin();
            const glm::vec3 hi = it->GetBoxMax();
            // Tests the car's origin, not its whole box: the x must lie inside the obstacle's
            // width and the z inside its extended length.
            taken = lo.x < pos.x && pos.x < hi.x && lo.z - before < pos.z && pos.z < hi.z + after;
        });
    }
    if (taken) return false;
    const auto near = [&](ControllerEnemyRandom* other) {
        // An absent car and this car itself never count as near, so the special car needs no test
        // of its own below.
        if (!other || other == this) return false;
        const glm::vec3 lo = other->GetBoxMin();
        const glm::vec3 hi = other->GetBoxMax();
        // Other cars need just one car length of room before and after them.
        return lo.x < pos.x && pos.x < hi.x && lo.z - length < pos.z && pos.z < hi.z + length;
    };
    const EnemyManager* pool = EnemyManager::Instance();
    if (!pool) return true;
    for (ControllerEnemyRandom* other : pool->randomEnemies)
        if (other->gameObject()->name != gameObject()->name && near(other)) return false;
    return !near(pool->specialEnemy);
}

void ControllerEnemyRandom::Update() {
    const GameController* run = GameController::Instance();
    if (run && run->PlayerIsRunning() && running) UpdateGroundInfo();
    CheckLeftBehind();
    if (PhysicsEnabled()) UpdateDeadShadow();
    if (updateAction) UpdateAction();
}

void ControllerEnemyRandom::CheckLeftBehind() {
    const CameraFollow* camera = CameraFollow::Instance();
    if (!camera || !(running || PhysicsEnabled())) return;
    // Applies to wrecks as well as running cars, so a crashed car returns to the pool after the
    // camera has passed it.
    if (transform()->position().z >= camera->transform()->position().z - kLeftBehind) return;
    Stop(glm::vec3(0.0f));
    // Has to follow Stop, which may switch physics on; in the opposite order the car would remain
    // a wreck and could not be launched again.
    DisablePhysics();
}

void ControllerEnemyRandom::EnableUpdateAction() {
    updateAction = true;
    SetCarHeight(RoadHeight());
}

void ControllerEnemyRandom::UpdateAction() {
    // The player's life is not tested: the cars drive on after the player's death and skid out.
    if (!running || !GameController::Instance()->PlayerIsOnGameplay()) return;
    UpdateHeadLights();
    ReachingPlayer();
    IAInput();
    CheckLane();
    UpdateRamp();
    UpdateObstacleFall();
    MoveForward();
    FixHeight();
}

void ControllerEnemyRandom::ReachingPlayer() {
    if (!reachingPlayer) return;
    if (magnet && !magnet->activeSelf() && transform()->position().z - Player()->transform()->position().z < kMagnetReach)
        magnet->SetActive(true);
    // Once set, this holds until the approach ends or the next launch, even if the way behind is
    // free again.
    if (CheckBackCharacter(positionStand, distCheckBackCharacter)) reachingPlayerBlocked = true;
}

void ControllerEnemyRandom::FixHeight() {
    if (!reachingPlayer) return;
    const float road = RoadHeight();
    // Raises the car only: one on a ramp keeps its height, one that sank below road level is put
    // back.
    if (transform()->position().y < road) SetCarHeight(road);
}

void ControllerEnemyRandom::UpdateSpeed() {
    const GameAttribute* race = GameAttribute::Instance();
    const float runSpeed = race->GetSpeedWithoutEffects();
    if (race->life <= 0.0f)
        SkidOut();
    else if (reachingPlayer)
        CloseIn(runSpeed, Player()->transform()->position().z);
    else
        KeepPace(runSpeed);
}

void ControllerEnemyRandom::SkidOut() {
    const float now = engine::Time::time();
    // The first call only starts the clock. Each car draws its own delay of 0.1 to 0.5 seconds, so
    // a group does not skid in unison.
    if (skidTime == -1.0f) {
        skidTime = now;
        skidWait = engine::Random::Range(0.1f, 0.5f);
        return;
    }
    if (now - skidTime < skidWait) return;
    if (angleSkid == 0.0f) angleSkid = PoliceSkid::ChooseAngle(positionStand, 30, 59);
    PoliceSkid::TurnTowards(*transform(), angleSkid, engine::Time::deltaTime() * kSkidTurn);
    if (speedMove <= kSkidEndSpeed) {
        hitDir = glm::vec3(0.0f);
        const glm::vec3 torque = GetTorqueMagSkid();
        // The torque is set before Stop, because Stop is what switches physics on for the throw.
        SetTorqueMag(torque.x, torque.y, torque.z);
        Stop(glm::vec3(0.0f));
        return;
    }
    // Keeping the speed at the start of the skid makes the slowdown even. From 30, each step takes
    // off 0.6, which brings the car down to 5 after about 42 steps.
    if (speedEnd == -1.0f) speedEnd = speedMove;
    const float slower = speedMove - speedEnd / kSkidSlowdown;
    if (slower > 0.0f) speedMove = slower;
}

void ControllerEnemyRandom::CloseIn(float runSpeed, float playerZ) {
    // The mark keeps its distance to the player: when the player goes from z 100 to 102, a mark at
    // 101 moves to 103. The car is caught up when its own z is no longer beyond it.
    zReach += playerZ - zPlayer;
    zPlayer = playerZ;
    if (transform()->position().z <= zReach) {
        reachingPlayer = false;
        reachingPlayerBlocked = false;
        // KeepPace measures from this moment how long the car has stayed with the player.
        reachedPlayerTime = GameController::Instance()->raceTime;
        return;
    }
    // With the way behind blocked, or on or before a ramp, braking is replaced by speeding up, at
    // twice the step and no further than the run speed.
    if (reachingPlayerBlocked || CheckFrontRamp(transform()->position()) || IsRamp()) {
        const float faster = speedMove + 2.0f * speedAdd;
        speedMove = faster >= runSpeed ? runSpeed : faster;
        return;
    }
    // The floor sets how fast the player gains on the car. At a run speed of 30 the car slows to
    // 15, or to 10 in the tutorial, so the gap closes by up to 15 or 20 units per second.
    const float slowest = GameController::Instance()->IsDoingTutorial() ? runSpeed / 3.0f : runSpeed * 0.5f;
    speedMove = std::max(speedMove - speedAdd, slowest);
}

void ControllerEnemyRandom::KeepPace(float runSpeed) {
    const GameController* run = GameController::Instance();
    // The smaller of the two speeds: an effect that speeds the player up lets the player pull
    // away, while a slowed player is matched.
    const float target = std::min(GameAttribute::Instance()->speed, runSpeed);
    // Before enemyStayTime in the race, a car that has kept pace for longer than enemyStayDuration
    // loses a tenth of speedAdd per step and drops back. Later in the race, and in the tutorial,
    // it stays.
    const bool fallsBack = run->raceTime < run->enemyStayTime && !run->IsDoingTutorial() &&
                           run->raceTime - reachedPlayerTime > run->enemyStayDuration;
    if (fallsBack)
        speedMove -= 0.1f * speedAdd;
    else if (target > speedMove + speedAdd)
        speedMove += 2.0f * speedAdd;
    else
        speedMove = target;
}

void ControllerEnemyRandom::Stop(const glm::vec3& otherMax) {
    const bool onLowGround = IsGrounded() && GetGroundHeight() <= 0.3f;
    // Chooses the airborne force for a car off low ground whose bottom is above the other's top,
    // with 0.3 of overlap allowed: a top at 1.5 and a bottom at 1.3 qualify. The zero vector
    // passed when no car is involved meets the height test for a bottom above -0.3.
    if (!onLowGround && otherMax.y - 0.3f < GetBoxMin().y) forceMag = forceMagAir;
    // Only a running car's stop says who stopped it: a wreck touched later stays a wreck.
    if (running) {
        const Controller* player = Player();
        stopByPlayer = player && enemyHit == player->gameObject()->name;
    }
    TurnHeadLightsOff();
    TurnPoliceLightsOff();
    if (magnet) magnet->SetActive(false);
    running = false;
    UpdateAnimationSpeed(0.0f);
    // A cleared deadPhysics skips the throw for this one stop; the flag is set again so that the
    // next stop throws the car as usual.
    if (deadPhysics)
        EnablePhysics();
    else
        deadPhysics = true;
    SetAudio(*this, false);
    updateAction = false;
}

void ControllerEnemyRandom::Disable() {
    Stop(glm::vec3(0.0f));
    DisablePhysics();
    gameObject()->SetActive(false);
}

void ControllerEnemyRandom::GetItem(Item* it) {
    if (running) it->ItemGet(this);
}

void ControllerEnemyRandom::EnemyHit(engine::Transform* other) {
    Controller* car = other->gameObject()->GetComponent<Controller>();
    if (!car) return;
    // Cars set down side by side at the start position must not throw each other out of play.
    if (const auto* police = dynamic_cast<const ControllerEnemyRandom*>(car); police && !police->running && !running)
        return;
    // Must be cleared before Stop reads it; a hit by a sprinting car then does not switch physics
    // on.
    if (car->IsSprintActive()) deadPhysics = false;
    Stop(car->GetBoxMax());
}

void ControllerEnemyRandom::UpdateHeadLights() { UpdateHeadLightsByNight(); }

void ControllerEnemyRandom::GiveCoin() {
    // Each coin gets its own task, and its index sets the delay: coin 3 leaves 0.24 seconds after
    // the call.
    for (int k = 0; k < static_cast<int>(giveCoin.size()); ++k) StartCoroutine("UseAbsorb", k);
}

engine::Task ControllerEnemyRandom::UseAbsorb(int k) {
    // Taken before the delay, so the waiting time counts towards kCoinFlightLimit and later coins
    // have less time to fly.
    const float started = engine::Time::time();
    if (k > 0) co_await engine::WaitForSeconds{static_cast<float>(k) * kCoinGap};
    engine::GameObject* coin = giveCoin[static_cast<std::size_t>(k)];
    engine::Transform* flight = coin->transform();
    // The player's car may be replaced while a coin flies: the flight then just ends.
    engine::Handle<Controller> player = Player();
    const GameAttribute* race = GameAttribute::Instance();
    if (player && race) {
        // A tenth of the scale at take-off, so a coin that stays near the player is gone after
        // about ten steps.
        const glm::vec3 shrink = flight->localScale() / 10.0f;
        if (player->particles) player->particles->EnableEnemyCoin(flight->position() + glm::vec3(0.0f, 0.0f, 2.0f));
        float speed = 0.0f;
        const float limit = 2.0f * race->speed;
        while (player && engine::Time::time() - started < kCoinFlightLimit) {
            const glm::vec3 target = player->transform()->position() + glm::vec3(0.0f, kCoinLift, 0.0f);
            // The share of the remaining distance covered in this frame: speed 30 and 0.02 seconds
            // give 0.6. The clamp keeps a long frame from carrying the coin past the player.
            const float factor = std::clamp(speed * engine::Time::smoothDeltaTime(), 0.0f, 1.0f);
            flight->SetPosition(glm::mix(flight->position(), target, factor));
            // Grows by a thirtieth of the race speed per frame. If that speed holds steady, the
            // limit of twice its value is reached after about 60 frames.
            if (speed < limit) speed += race->speed / 30.0f;
            if (glm::distance(flight->position(), player->transform()->position()) < kCoinShrinkNear)
                flight->SetLocalScale(glm::max(flight->localScale() - shrink, glm::vec3(0.0f)));
            const glm::vec3 at = flight->position();
            // Only a coin that arrives gives sound and particles; one that runs out of time or
            // loses its player just disappears.
            if (player->InsideBounds(at.x, at.y, at.z)) {
                if (CoinSoundManager* sounds = CoinSoundManager::Instance()) sounds->PlayGetCoin();
                if (player->particles) {
                    player->particles->EnableEnemyHitCoins();
                    if (isEnemyRandomXL) player->particles->EnableEnemyXLHitGetCoins();
                }
                break;
            }
            co_await engine::NextFrame{};
        }
    }
    // Reached with or without a flight, so a coin does not stay behind in the air; ResetCoins
    // shows it again at the next launch.
    coin->SetActive(false);
}

void ControllerEnemyRandom::CheckLoaded(engine::LoadContext& ctx) const {
    Controller::CheckLoaded(ctx);
    const auto fail = [&ctx](const std::string& member, const char* what) {
        ctx.field += member;
        ctx.Fail(what);
    };
    if (!GetComponent<Enemy>())
        fail(".Enemy", "a random police car needs an Enemy on its own object: what touching it does to the player");
    if (!GetComponent<EnemyParticlesController>())
        fail(".EnemyParticlesController", "a random police car needs an EnemyParticlesController on its own object");
    // The coins are used without a null test at launch and in flight, so a gap in the list has to
    // be caught here. An empty list passes and means a car without coins.
    for (std::size_t k = 0; k < giveCoin.size(); ++k)
        if (!giveCoin[k]) fail(".giveCoin[" + std::to_string(k) + "]", "every carried coin must name an object");
}

BV_REFLECT(ControllerEnemyRandom, Controller, BV_FIELD(ControllerEnemyRandom, isEnemyRandomXL),
           BV_FIELD(ControllerEnemyRandom, randomMoves), BV_FIELD(ControllerEnemyRandom, giveCoin),
           BV_FIELD(ControllerEnemyRandom, visibleDist), BV_FIELD(ControllerEnemyRandom, minDist),
           BV_FIELD(ControllerEnemyRandom, distCheckCharacter),
           BV_FIELD(ControllerEnemyRandom, distCheckBackCharacter))
