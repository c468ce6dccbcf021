/*
 * Turns a car's touch into its consequences and keeps a smashed obstacle's copy flying. ItemGet
 * picks a handler by car class; the player's handler goes on to nitro, shield, front hit or side
 * hit, using the geometric tests, and damage ends in the shared GameAttribute and a logged death
 * event. ThrowClon leases a copy from the pool, hides the original and stores the flight state
 * that Update advances each frame. Start must run before contacts, since it finds the ramp, wheels
 * and animation they rely on.
 */
#include "game/track_contents/ObstacleType.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <typeinfo>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyParticlesController.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/player/AnimatorController.h"
#include "game/player/CharacterParticlesController.h"

namespace {

// A zero vector has no direction: it stays zero rather than turning into NaNs.
glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

void PlaySound(std::string_view name, bool restart) {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (restart) sounds->ForcePlay(name);
    else sounds->Play(name);
}

bool IsKind(Item::TypeItem kind, std::initializer_list<Item::TypeItem> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// --- start and per frame ---------------------------------------------------------------------

void ObstacleType::Start() {
    Item::Start();
    anim = GetComponentInChildren<engine::Animation>();
    wheels = gameObject()->GetComponentsInChildren<WheelRotation>(true);
    // The call is virtual: a derived obstacle fills in isRamp and ramp here, and DrivesUpRamp
    // reads them later.
    SetIsRamp();
    SetAnalyticsName();
}

void ObstacleType::Enable() {
    Item::Enable();
    LightsOff();
}

void ObstacleType::JoinActiveObstacles() {
    if (PatternSystem* road = PatternSystem::Instance()) road->AddActiveObstacle(gameObject());
}

void ObstacleType::LeaveActiveObstacles() {
    if (PatternSystem* road = PatternSystem::Instance()) road->RemoveActiveObstacle(gameObject());
}

void ObstacleType::Update() {
    ThrowingClon();
    UpdateLights();
}

// --- contacts ----------------------------------------------------------------------------------

void ObstacleType::ItemGet(Controller* controller) {
    if (!controller) return;
    // The comparison is by exact type because the police cars derive from Controller too; a
    // dynamic_cast to Controller would send them into the player's branch. Any other subclass gets
    // no reaction.
    const std::type_info& car = typeid(*controller);
    if (car == typeid(Controller)) HitObstaclePlayer(controller);
    else if (car == typeid(ControllerEnemyFollow)) HitObstacleEnemyF(static_cast<ControllerEnemyFollow*>(controller));
    else if (car == typeid(ControllerEnemyRandom)) HitObstacleEnemyR(static_cast<ControllerEnemyRandom*>(controller));
}

// True only when the car had neither nitro nor shield. The sound is chosen after the hit is
// settled, because the hit itself may take the last life: life 1 with decreaseLife 1 ends at 0 and
// plays "HitDead".
bool ObstacleType::HitObstaclePlayer(Controller* player) {
    GameAttribute* race = GameAttribute::Instance();
    if (!player || !race || !GameController::Instance() || race->ageless || !(race->life > 0.0f)) return false;
    bool hitUnshielded = false;
    if (player->IsSprintActive()) SmashWithNitro(*player);
    else hitUnshielded = HitWithoutNitro(*player);
    if (race->life <= 0.0f) PlaySound("HitDead", false);
    else PlaySound("Hit", true);
    return hitUnshielded;
}

void ObstacleType::SmashWithNitro(Controller& player) {
    GameAttribute& race = *GameAttribute::Instance();
    // With hitObstacleHide set, a copy flies off and the original disappears. Without it the
    // obstacle stays, and the car gets a side hit instead.
    if (hitObstacleHide) {
        if (player.particles) player.particles->EnableCrash(transform()->position(), false, false, true);
        ThrowTowardsCamera();
    } else {
        player.sideHit = true;
    }
    race.ActiveShakeCamera();
    const GameController* run = GameController::Instance();
    using K = TypeItem;
    // A barricade pays score and coins at the enemy rate; kinds named in neither branch pay
    // nothing.
    if (IsKind(itemType, {K::Obstacle, K::Moving_Obstacle, K::Cross_Moving_Obstacle}))
        race.ScoreAdd(run->scoreAddObs, "OBSTACLE\n+");
    else if (itemType == K::Obstacle_Barricade)
        player.AddEnemyScoreAndCoins(run->scoreAddEnemy, run->coinsAddEnemy, nullptr);
}

bool ObstacleType::HitWithoutNitro(Controller& player) {
    GameAttribute& race = *GameAttribute::Instance();
    // Read before the hit, since spending a shield hit may end the shield and the result must tell
    // whether it was on at contact.
    const bool shielded = player.IsShieldActive();
    player.hitDir = GetHitDir(&player);
    const float dot = glm::dot(player.transform()->forward(), GetHitDir(&player));
    if (FrontHit(&player, dot)) {
        checkIfPlayerCollisionIsSavedByShield(&player, [this] { playerDeathByFrontHit(); });
        race.ActiveShakeCamera();
        if (player.particles) player.particles->EnableCrash(transform()->position(), true, false, false);
    } else {
        player.sideHit = true;
        if (AnimatorController* animator = player.GetAnimatorController()) animator->CharacterHit();
        race.ActiveShakeCamera();
        if (player.particles) {
            // An obstacle on the layer "Player" is treated as a police car when the crash effect
            // is chosen.
            const bool policeCar = gameObject()->layer == engine::TagsAndLayers::NameToLayer("Player");
            player.particles->EnableCrash(transform()->position(), false, policeCar, false);
        }
        checkIfPlayerCollisionIsSavedByShield(&player, [this] { playerDamagedBySideHit(); });
    }
    // A car that dies on top of the obstacle is thrown as a hit from above throws it.
    const float carY = player.transform()->position().y + player.GetBoxCenter().y;
    // A third of the box height above its centre: with the centre at 1.5 and a height of 3 the
    // limit is 2.5, half a unit below the top.
    const float topThird = transform()->position().y + GetBoxCenter().y + GetBoxSize().y / 3.0f;
    if (race.life <= 0.0f && carY > topThird) player.SetForceMag(player.GetForceMagAir());
    return !shielded;
}

// A shield hit is spent in place of the callback, so a shielded car loses neither life nor speed
// here. The caller chooses front or side damage through the callback.
void ObstacleType::checkIfPlayerCollisionIsSavedByShield(Controller* player,
                                                         const PlayerDamagedCallback& playerDamagedCallback) {
    if (player->IsShieldActive()) {
        player->DecreaseShieldHits();
        if (hitObstacleHide) ThrowTowardsCamera();
    } else {
        playerDamagedCallback();
    }
}

// Driving up a ramp is all the chasing car does at an obstacle.
void ObstacleType::HitObstacleEnemyF(ControllerEnemyFollow* car) {
    if (car) DrivesUpRamp(*car);
}

// The order of the tests matters: a ramp beats every crash, and a tunnel wall pushes the car aside
// however far away the player is. Only the remaining obstacles ask enemyRVulnerable before
// stopping the car.
void ObstacleType::HitObstacleEnemyR(ControllerEnemyRandom* car) {
    if (!car || DrivesUpRamp(*car)) return;
    if (itemType == TypeItem::TunnelWall) {
        car->sideHit = true;
        return;
    }
    const GameController* run = GameController::Instance();
    Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player || !enemyRVulnerable(car, player)) return;
    if (car->enemyParticles) {
        const float dot = glm::dot(car->transform()->forward(), GetHitDir(car));
        car->enemyParticles->EnableCrash(transform()->position(), FrontHit(car, dot), false, false);
    }
    car->Stop(GetBoxMax());
    // The crash sound depends on how far the police car is from the player, so distant wrecks stay
    // silent.
    const float distance = glm::distance(car->transform()->position(), player->transform()->position());
    if (const SoundManager* sounds = SoundManager::Instance(); sounds && sounds->IsAudibleEnemyDistance(distance))
        PlaySound("HitDead", false);
}

// --- damage and the death event ------------------------------------------------------------------

void ObstacleType::playerDeathByFrontHit() { SetDeathParameters("FrontHit"); }

void ObstacleType::playerDamagedBySideHit() {
    GameAttribute& race = *GameAttribute::Instance();
    // The race's sideHit is a reserve that each side hit drains, unlike the car's flag of the same
    // name. With a reserve of 2 and decreaseLife 1, the first hit only costs speed and the second
    // reaches 0 and counts as a death.
    race.sideHit -= static_cast<float>(decreaseLife);
    if (race.sideHit <= 0.0f) {
        SetDeathParameters("SideHit");
        return;
    }
    const float loss = GameController::Instance()->speedLessSideHit;
    race.speed -= loss;
    // The counter receives the same amount that was just taken from the speed.
    race.StartSideHitCounter(loss, false);
}

void ObstacleType::SetDeathParameters(const std::string& hitType) {
    // Life has to drop before control returns, because HitWithoutNitro and HitObstaclePlayer read
    // it next to choose the throw force and the sound.
    GameAttribute::Instance()->life -= static_cast<float>(decreaseLife);
    DisableRampGround();
    logDead(hitType);
}

void ObstacleType::logDead(const std::string& hitType) {
    const BossManager* bosses = BossManager::Instance();
    const int level = bosses ? bosses->GameLevel() : 1;
    // An obstacle that is itself a random police car takes over the road's current pattern index,
    // which must happen before the label below is built.
    if (GetComponent<ControllerEnemyRandom>())
        if (const PatternSystem* road = PatternSystem::Instance()) SetCurrentPatternIndex(road->CurrentItemPatternIndex());
    const GameController* run = GameController::Instance();
    // Gives "Dead_3" on level 3 and "Dead_Tutorial" in the tutorial; without a BossManager the
    // level counts as 1.
    const std::string category =
        "Dead_" + (run && run->IsDoingTutorial() ? std::string("Tutorial") : std::to_string(level));
    Orvane::Bridge::logEventGoogleAnalytics(category, hitType, getDeadEventLabel());
}

// Pattern 4 with the name "Cone" gives "P4_Cone". An index of -1 gives "P*_Cone", and the names
// "Boss" and "Cruce" get the star whatever the index.
std::string ObstacleType::getDeadEventLabel() const {
    const bool noPattern = analyticsName == "Boss" || analyticsName == "Cruce" || CurrentPatternIndex() == -1;
    return fmt::format("P{}_{}", noPattern ? std::string("*") : std::to_string(CurrentPatternIndex()), analyticsName);
}

void ObstacleType::SetAnalyticsName() {
    // A name set in the data wins; the kind's name only fills an empty one.
    if (analyticsName.empty()) analyticsName = std::string(TypeItemName(itemType));
}

// --- geometric tests -----------------------------------------------------------------------------

bool ObstacleType::InsideX(float x) const { return x > GetBoxMin().x && x < GetBoxMax().x; }

// Only the car's centre counts, not its width. The result is true even when no ramp piece is
// found: the car is then not sent up, but the callers still skip the crash.
bool ObstacleType::DrivesUpRamp(Controller& car) const {
    if (!isRamp || !InsideX(car.transform()->position().x)) return false;
    // The ground ramp's own piece, which answers for the whole assembly.
    const engine::Transform* slope = ramp ? ramp->GetRamp() : nullptr;
    if (Ramp* piece = slope ? slope->gameObject()->GetComponent<Ramp>() : nullptr) car.TriggerRampIn(piece);
    return true;
}

// Picks the point a car is taken to aim at. Inside the x-range it lies straight ahead of the car,
// so a wide obstacle is not hit at a slant. Beside a crossing obstacle it is the middle of the
// near face: x from -2 to 2 and a near z of 30 give (0, y, 30).
glm::vec3 ObstacleType::GetBackObs(Controller* car) const {
    const glm::vec3 position = transform()->position();
    const float carX = car->transform()->position().x;
    if (InsideX(carX)) return {carX, position.y, position.z};
    if (itemType == TypeItem::Cross_Moving_Obstacle)
        return {(GetBoxMin().x + GetBoxMax().x) * 0.5f, position.y, GetBoxMin().z};
    return position;
}

glm::vec3 ObstacleType::GetHitDir(Controller* car) const {
    const glm::vec3 carPos = car->transform()->position();
    // The point lies 0.3 behind the car's nose: a car at z 10 with a centred box 4 long gives
    // 11.7.
    const glm::vec3 front{carPos.x, carPos.y, carPos.z + car->GetBoxCenter().z + car->GetBoxSize().z * 0.5f - 0.3f};
    glm::vec3 v = GetBackObs(car) - front;
    // The height difference is replaced by the car's own pitch, so a tall or low obstacle does not
    // tilt the direction and lower the dot product in FrontHit.
    v.y = car->transform()->forward().y;
    return Normalized(v);
}

// A dot above 0.8, about 37 degrees off the heading, is a front hit at once. Otherwise the car's
// centre or rear must be inside the x-range and its nose at most 1.5 past the near face: for a
// face at z 30, a nose at 31.5 is a front hit and one at 32 a side hit. An obstacle with a ramp
// can only pass the first test.
bool ObstacleType::FrontHit(Controller* car, float dot) const {
    const engine::Transform& t = *car->transform();
    const float rearX = (t.position() + car->GetBoxCenter() - t.forward() * (car->GetBoxSize().z / 2.0f)).x;
    if (static_cast<double>(dot) > 0.8) return true;
    if (!InsideX(t.position().x) && !InsideX(rearX)) return false;
    return car->GetBoxMax().z <= GetBoxMin().z + 1.5f && !isRamp;
}

bool ObstacleType::AboveHit(Controller* car) const {
    // A car on ground no higher than 0.3 cannot be above the obstacle, whatever the boxes say.
    if (car->IsGrounded() && !(static_cast<double>(car->GetGroundHeight()) > 0.3)) return false;
    return car->GetBoxMin().y >= GetBoxMax().y;
}

bool ObstacleType::enemyIsNotFlyingOverPlayer(Controller* player) const {
    const float top = player->transform()->position().y + player->GetBoxCenter().y + player->GetBoxSize().y * 0.5f;
    return transform()->position().y <= top;
}

// The z distance is signed, so a car behind the player always passes this test. With
// distEnemyCrash at 40, a car 39 ahead crashes and one 40 ahead does not. A car changing lane
// while reaching the player is exempt.
bool ObstacleType::enemyRVulnerable(ControllerEnemyRandom* car, Controller* player) const {
    if (car->IsChangingLane() && car->IsReachingPlayer()) return false;
    return car->transform()->position().z - player->transform()->position().z < distEnemyCrash;
}

// --- the thrown copy -----------------------------------------------------------------------------

void ObstacleType::ThrowTowardsCamera() {
    const GameController* run = GameController::Instance();
    const CameraFollow* camera = run ? run->cameraFol : nullptr;
    // Without a camera the direction is zero, and the copy gets no push.
    const glm::vec3 toCamera = camera ? camera->transform()->position() - transform()->position() : glm::vec3(0.0f);
    ThrowClon(this, Normalized(toCamera), 50.0f, 0.0f, 2.0f, false);
}

void ObstacleType::ThrowClon(Item* it, const glm::vec3& dir, float magnitude, float torque, float timeDestroy,
                             bool clonPhysics) {
    glm::vec3 d = Normalized(dir);
    // Clamped after normalising to keep the flight near the lane, so d may be shorter than 1:
    // (0.6, 0, 0.8) becomes (0.1, 0, 0.8).
    d.x = std::clamp(d.x, -0.1f, 0.1f);

    ThrowClonPool& pool = *ThrowClonPool::Instance();
    engine::GameObject& model = clonPhysics ? *it->gameObject() : ThrowClonPool::ScriptedModelOf(*it);
    // The lease is kept along with the pointer because FlyingClon needs it to tell whether the
    // copy is still out.
    clonLease_ = pool.Take(*it, model, clonPhysics);
    engine::GameObject& copy = *clonLease_.copy;
    clon = &copy;
    auto* body = copy.GetComponent<engine::Rigidbody>();
    if (clonPhysics && body) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    throwTime = engine::Time::time();
    // The copy may itself be an obstacle, and KnockThrow looks at the mover's own throwTime, so it
    // needs the stamp as well.
    if (auto* thrown = copy.GetComponent<ObstacleType>()) thrown->throwTime = throwTime;
    copy.layer = engine::TagsAndLayers::NameToLayer("Throw");
    // The return is arranged at once, with the flight time as its delay; -1 stands for keeping the
    // copy out.
    pool.GiveBack(clonLease_, timeDestroy == -1.0f ? ThrowClonPool::kKeep : timeDestroy);
    if (body) {
        body->isKinematic = false;
        body->useGravity = true;
        body->AddForce(d * magnitude, engine::ForceMode::Impulse);
        body->AddTorque(transform()->right() * torque, engine::ForceMode::Impulse);
    } else {
        // Without a body no force can act, so the flight is stored here for ThrowingClon to move
        // by hand. A magnitude of 50 becomes 50 / 80 = 0.625 units per frame.
        throwDir = d;
        tParab = 0.0f;
        throwMag = magnitude / kScriptedThrowScale;
        throwTorque = torque;
    }
    if (auto* animation = copy.GetComponent<engine::Animation>()) animation->SetEnabled(false);
    // Comes last, once the copy has been taken from the original.
    HideObj();
}

// Null once the copy is back in the pool, which keeps ThrowingClon from moving an object this
// obstacle no longer holds.
engine::GameObject* ObstacleType::FlyingClon() const {
    const ThrowClonPool* pool = ThrowClonPool::instance;
    return pool && pool->IsOut(clonLease_) ? clon.get() : nullptr;
}

void ObstacleType::ThrowingClon() {
    engine::GameObject* copy = FlyingClon();
    if (!copy) return;
    if (copy->GetComponent<engine::Rigidbody>()) {
        // A copy moved by physics stays as it is for its first second; then its collider turns
        // solid.
        if (engine::Time::time() - throwTime > 1.0f)
            if (auto* collider = copy->GetComponent<engine::Collider>()) collider->isTrigger = false;
        return;
    }
    engine::Transform& flight = *copy->transform();
    flight.Translate(throwDir * throwMag, engine::Space::World);
    flight.Rotate(transform()->right() * throwTorque, engine::Space::World);
    glm::vec3 position = flight.position();
    // The height change is added every frame, not set. It is positive while tParab is below about
    // 0.35 s and negative after: 0.1 adds about 0.012, 0.5 takes away about 0.038. The copy
    // therefore rises briefly and then falls ever faster.
    position.y += tParab * kArcRise - tParab * tParab * 0.5f;
    flight.SetPosition(position);
    tParab += engine::Time::deltaTime();
}

// --- lights and animation ------------------------------------------------------------------------

void ObstacleType::UpdateLights() {
    // Night is checked at most about once a second, and obstacles without lights skip the work.
    if (lights.empty() || !(engine::Time::time() - updateLightT > 1.0f)) return;
    updateLightT = engine::Time::time();
    const SettingMaterial* look = SettingMaterial::Instance();
    if (look && look->IsNight()) LightsOn();
    else LightsOff();
}

void ObstacleType::LightsOn() { SetLights(true); }

void ObstacleType::LightsOff() { SetLights(false); }

void ObstacleType::SetLights(bool on) {
    for (engine::GameObject* light : lights)
        if (light) light->SetActive(on);
}

engine::AnimationState* ObstacleType::MovementState() const {
    const GameController* run = GameController::Instance();
    if (!anim || !run) return nullptr;
    engine::AnimationState* state = anim->GetState(run->itemBwClip.name);
    return state ? state : anim->GetState(run->itemFwClip.name);
}

// Acts only within 30 units of the player along z, ahead or behind. The speed comparison keeps
// repeated calls from restarting a clip that already runs at the right speed.
void ObstacleType::StartAnimation() {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player || std::abs(player->transform()->position().z - transform()->position().z) >= 30.0f) return;
    if (anim && GetAnimationSpeed() != speedMoveAnim) {
        anim->Play();
        if (engine::AnimationState* state = MovementState()) state->SetSpeed(speedMoveAnim);
    }
    // Wheels turn backwards when the obstacle moves in negative direction; the clip keeps its
    // positive speed.
    const float wheelSpeed = speedMove < 0.0f ? -speedMoveAnim : speedMoveAnim;
    for (WheelRotation* wheel : wheels) wheel->EnableRotation(wheelSpeed);
}

void ObstacleType::StopAnimation() {
    if (anim) anim->Stop();
    for (WheelRotation* wheel : wheels) wheel->DisableRotation();
}

// The animation decides when there is one, with 0 if it has no movement state. Otherwise the first
// wheel answers, without its sign, since StartAnimation may have reversed it.
float ObstacleType::GetAnimationSpeed() const {
    if (anim) {
        const engine::AnimationState* state = MovementState();
        return state ? state->speed() : 0.0f;
    }
    return wheels.empty() ? 0.0f : std::abs(wheels.front()->GetSpeed());
}

BV_REFLECT(ObstacleType, Item, BV_FIELD(ObstacleType, decreaseLife), BV_FIELD(ObstacleType, speedMove),
           BV_FIELD(ObstacleType, speedMoveAnim), BV_FIELD(ObstacleType, hitObstacleHide),
           BV_FIELD(ObstacleType, lights), BV_FIELD(ObstacleType, analyticsName),
           BV_FIELD(ObstacleType, distEnemyCrash))
