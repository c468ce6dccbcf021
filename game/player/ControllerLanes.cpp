/*
 * Moves the car across three lanes, along the road and through jumps, and looks ahead for
 * obstacles. positionStand is the lane the car is heading for, not where it is: CheckLane changes
 * it from the input, and SteerTowardsLane works out the sideways speed from the car's real x each
 * frame. MoveForward adds that speed to the forward, vertical and ramp motion and passes the sum
 * to Move. On arrival centerOnLane asks Move for one exact snap to the lane. A side hit changes
 * positionStand back through BounceTo, and the same steering carries the car home.
 */
#include "game/player/Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/AnimatorController.h"
#include "game/track_contents/ObstacleType.h"

namespace {

constexpr float kOuterLaneX = 1.8f;
// The window is 0.5 wide in all. At 9 units a second a frame of 1/60 s moves 0.15, so the car
// cannot step over it until frames take longer than about 0.055 s.
constexpr float kMiddleWindow = 0.25f;  // half-width of the middle lane's arrival window
constexpr float kHalfWay = 0.9f;
constexpr float kLaneSpeed = 9.0f;
// The blend reaches its cap of 1 in frames of 2 ms or longer, so at usual frame rates the sideways
// speed applies at once.
constexpr float kLaneBlendRate = 500.0f;
constexpr float kLaneHeading = 30.0f;
// Slightly short of the lane centre at 1.8, so a car in the last 0.05 of its crossing is not
// bounced by an ordinary hit.
constexpr float kSideArrived = 1.75f;  // an outer lane counts as reached for a side hit
constexpr float kSideOffset = 0.05f;   // off the middle by this much, a car came from a side
constexpr float kBounceBlock = 1.0f;
constexpr float kFastFall = -3.0f;
constexpr float kSecondJump = 1.15f;
constexpr float kTutorialReach = 5.0f;
constexpr float kCrashPointDivisor = 2.5f;

// The sideways part of a lane change towards `lane`, from the car's x.
struct LaneStep {
    bool moving = false;
    float velocityX = 0.0f;
    bool firstHalf = false;
    float heading = 0.0f;
};

LaneStep StepTowards(Controller::Position lane, float x) {
    using P = Controller::Position;
    // Heading for Middle from x 1.5 gives speed -9, first half, nose at -30 degrees. At 0.6 the
    // speed is the same but the second half has begun, and at 0.2 the default step says the car
    // has arrived.
    switch (lane) {
        case P::Middle:
            if (x > kMiddleWindow) return {true, -kLaneSpeed, x > kHalfWay, -kLaneHeading};
            if (x < -kMiddleWindow) return {true, kLaneSpeed, x < -kHalfWay, kLaneHeading};
            return {};
        case P::Left:
            if (x > -kOuterLaneX) return {true, -kLaneSpeed, x > -kHalfWay, -kLaneHeading};
            return {};
        case P::Right:
            if (x < kOuterLaneX) return {true, kLaneSpeed, x < kHalfWay, kLaneHeading};
            return {};
        case P::Null: break;
    }
    return {};
}

float LaneCentreX(Controller::Position lane) {
    switch (lane) {
        case Controller::Position::Left: return -kOuterLaneX;
        case Controller::Position::Right: return kOuterLaneX;
        case Controller::Position::Middle:
        case Controller::Position::Null: break;
    }
    return 0.0f;
}

// Strictly inside (lo, hi).
bool Between(float v, float lo, float hi) { return v > lo && v < hi; }

// The car's window [near, far] along z and the item's [lo, hi] overlap strictly.
bool ZRangesOverlap(float nearZ, float farZ, float lo, float hi) {
    // The last test catches an item lying wholly inside the car's window, such as 10.5..11 in
    // 10..12, where neither window edge is inside the item.
    return Between(nearZ, lo, hi) || Between(farZ, lo, hi) || (lo > nearZ && hi < farZ);
}

bool IsKind(const Item& it, std::initializer_list<Item::TypeItem> kinds) {
    return std::find(kinds.begin(), kinds.end(), it.itemType) != kinds.end();
}

bool InTunnelOfKind(const Controller& car, Item::TypeItem kind) { return car.isTunnel && car.tunnelType == kind; }

const std::vector<engine::GameObject*>& ActiveObstacles() {
    // A static empty list, so the returned reference stays valid when there is no PatternSystem.
    static const std::vector<engine::GameObject*> none;
    PatternSystem* road = PatternSystem::Instance();
    return road ? road->GetActiveObstacles().items() : none;
}

}  // namespace

void Controller::CheckLane() {
    // True only from the frame that starts a lane change until the next CheckLane. OnTriggerEnter
    // reads it to refuse a ramp at that moment.
    changeLaneDetected = false;
    using TI = Item::TypeItem;
    switch (positionStand) {
        case Position::Middle:
            // As positionStand is already the target, a second press during a crossing counts from
            // there: a car at x -1.2 on its way to Middle goes on to Right when Right is pressed.
            if (directInput == DirectionInput::Left && !InTunnelOfKind(*this, TI::TunnelEntrance2R))
                BeginLaneChange(Position::Left);
            else if (directInput == DirectionInput::Right && !InTunnelOfKind(*this, TI::TunnelEntrance2L))
                BeginLaneChange(Position::Right);
            break;
        case Position::Left:
            // A two-lane tunnel closing the left lane sends the car to the middle by itself.
            if (InTunnelOfKind(*this, TI::TunnelEntrance2R)) directInput = DirectionInput::Right;
            if (directInput == DirectionInput::Right) BeginLaneChange(Position::Middle);
            break;
        case Position::Right:
            // The mirror case. Setting directInput instead of the lane sends the forced move down
            // the normal path, with its animation, its sound and the copy to the chasing car.
            if (InTunnelOfKind(*this, TI::TunnelEntrance2L)) directInput = DirectionInput::Left;
            if (directInput == DirectionInput::Left) BeginLaneChange(Position::Middle);
            break;
        case Position::Null: return;
    }
    SteerTowardsLane();
}

void Controller::BeginLaneChange(Position lane) {
    SendInput();
    if (IsRamp()) rampCancel = true;
    changeLaneDetected = true;
    if (animatorController) {
        // Compares the target with the car's real x, so the swap animation matches the actual
        // movement even when the change starts between lanes.
        if (LaneCentreX(lane) < transform()->position().x)
            animatorController->CharacterSwapLeft();
        else
            animatorController->CharacterSwapRight();
    }
    positionStand = lane;
    PlayCarSound("Swap");
}

void Controller::SteerTowardsLane() {
    const LaneStep step = StepTowards(positionStand, transform()->position().x);
    // Half-way across, the body straightens out of its lean.
    if (changeLane1Half && !(step.moving && step.firstHalf) && animatorController) animatorController->CharacterRun();
    if (step.moving) {
        const float blend = std::min(1.0f, kLaneBlendRate * engine::Time::deltaTime());
        direction = glm::mix(direction, glm::vec3(step.velocityX, 0.0f, 0.0f), blend);
        changeLane1Half = step.firstHalf;
        changeLane2Half = !step.firstHalf;
    } else {
        // Arrived: centerOnLane makes the next Move place the car exactly on the lane centre, and
        // a bounce still in progress ends here, which lets input through again.
        changeLane1Half = changeLane2Half = false;
        direction = glm::vec3(0.0f);
        centerOnLane = positionStand;
        checkSideCollision = false;
    }
    // On a ramp the rotation is left alone, so the lane heading does not overwrite the slope.
    if (IsRamp()) return;
    engine::Transform* car = transform();
    const glm::vec3 euler = car->localEulerAngles();
    // The nose points into the change for the first half and turns back to straight in the second,
    // while pitch and roll keep their present values.
    const float yaw = step.firstHalf ? step.heading : 0.0f;
    const glm::quat aim = engine::Transform::EulerToQuat({euler.x, yaw, euler.z});
    car->SetLocalRotation(
        glm::slerp(car->localRotation(), aim, std::min(1.0f, speedRotLane * engine::Time::deltaTime())));
}

void Controller::MoveForward() {
    // Comes first because speedMove is used below. CheckJump must also precede gravity, as it
    // clears moveDir on the ground.
    UpdateSpeed();
    if (isGrounded)
        CheckJump();
    else if (directInput == DirectionInput::Down)
        moveDir.y += kFastFall * jumpValue;
    // z is replaced rather than added to, so the forward speed does not build up from frame to
    // frame, while the vertical speed carries over.
    moveDir = glm::vec3(moveDir.x, moveDir.y, 0.0f) + glm::vec3(0.0f, 0.0f, speedMove);
    const float dt = engine::Time::deltaTime();
    // Gravity builds up only in free flight. While parabDir is set, that vector shapes the path
    // instead.
    if (parabDir == glm::vec3(0.0f) && !isGrounded) moveDir.y -= gravity * dt;
    CheckSideCollision();
    const glm::vec3 step = (moveDir + direction + parabDir) * dt;
    Move(step.x, step.y, step.z);
}

void Controller::Move(float x, float y, float z) {
    engine::Transform* car = transform();
    const glm::vec3 v(x, y, z);
    if (centerOnLane == Position::Null) {
        // On a ramp or in the air the step follows the car's own axes, so a tilted car moves along
        // its tilt. On flat ground it follows the world's.
        const bool ownFrame = IsRamp() || !isGrounded;
        car->Translate(v, ownFrame ? engine::Space::Self : engine::Space::World);
        return;
    }
    const glm::vec3 p = car->position() + car->TransformDirection(v);
    // The sideways part of the step is dropped in favour of the exact lane centre, which removes
    // the overshoot of the last frame. The request is then cleared, so it works once.
    car->SetPosition({LaneCentreX(centerOnLane), p.y, p.z});
    centerOnLane = Position::Null;
}

void Controller::CheckJump() {
    if (!isJump) {
        moveDir = glm::vec3(0.0f);
    } else if (moveDir.y < 0.0f) {
        JumpEnd();
        moveDir = glm::vec3(0.0f);
    }
    // Runs after the landing code, so an Up given in the landing frame starts the next jump at
    // once.
    if (directInput != DirectionInput::Up || IsRamp() || IsSprintActive() || isJump) return;
    JumpStart();
    // The chasing car jumps where the player did only when there was something to clear.
    if (CheckFrontObstacle(transform()->position(), 10.0f, 1.0f)) SendInput();
}

void Controller::JumpStart() {
    isJump = true;
    if (animatorController) animatorController->CharacterJump(sprintTime > 0.0f);
    PlayCarSound("Jump");
    if (IsRamp()) {
        // glm takes w first, so this is the identity rotation. The car leaves the ramp level, and
        // clearing parabDir lets gravity act on it again.
        transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        currRot = newRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        parabDir = glm::vec3(0.0f);
    }
    // Shown again by SetCharacterToGround when the jump ends.
    if (shadow) shadow->gameObject()->SetActive(false);
    moveDir.y += jumpValue;
}

void Controller::JumpEnd() {
    SetCharacterToGround();
    GameController::Instance()->TutorialStepDone("jump", "SlideJump");
    isJump = false;
    if (animatorController) animatorController->CharacterRun();
}

void Controller::Jump() { moveDir.y += jumpValue; }

// Adds to the present vertical speed, so a second jump made while falling rises less than one made
// at the top.
void Controller::JumpSeccond() { moveDir.y += kSecondJump * jumpValue; }

void Controller::QuickGround() { moveDir.y += kFastFall * jumpValue; }

void Controller::CheckSideCollision() {
    const float x = transform()->position().x;
    const Item* touched = obstacleHit ? obstacleHit->gameObject()->GetComponent<Item>() : nullptr;
    const bool wallHit = touched && touched->itemType == Item::TypeItem::TunnelWall;
    if (sideHit) {
        switch (positionStand) {
            case Position::Right:
                // Heading right and hit at x 1.2, the car goes back to Middle. At 1.78 it counts
                // as arrived and stays, unless the thing touched is a tunnel wall.
                if ((x < kSideArrived || wallHit) && !checkSideCollision) BounceTo(Position::Middle);
                break;
            case Position::Left:
                if ((x > -kSideArrived || wallHit) && !checkSideCollision) BounceTo(Position::Middle);
                break;
            case Position::Middle:
                // The middle lane is entered from either side, so x tells which: at -0.6 the car
                // came from the left and returns there. Within 0.05 of the centre it does not
                // bounce.
                if (x < -kSideOffset && !checkSideCollision)
                    BounceTo(Position::Left);
                else if (x > kSideOffset && !checkSideCollision)
                    BounceTo(Position::Right);
                break;
            case Position::Null: break;
        }
        // The hit is used up even when no bounce followed, so it cannot act later in another lane.
        if (positionStand != Position::Null) sideHit = false;
    }
    if (!checkSideCollision) return;
    // The block on input lasts at most about a second, and ends sooner if the car reaches its
    // lane.
    countDeleyInput += engine::Time::deltaTime();
    if (countDeleyInput >= kBounceBlock) {
        checkSideCollision = false;
        countDeleyInput = 0.0f;
    }
}

void Controller::BounceTo(Position lane) {
    checkSideCollision = true;
    // Only the target changes here. SteerTowardsLane moves the car on its following calls.
    positionStand = lane;
    RemoveInput();
}

bool Controller::IsSideCollision() const { return sideHit; }

engine::Transform* Controller::CheckFrontObstacle(const glm::vec3& origin, float maxD, float minD) {
    const glm::vec3 front = GetBoxMax();
    // Only z matters in these two points. With the car's front at z 20, minD 1 and maxD 10, the
    // window is 21..30.
    const glm::vec3 nearEdge = front + glm::vec3(0.0f, 0.0f, minD);
    const glm::vec3 farEdge = front + glm::vec3(0.0f, 0.0f, maxD);
    auto ahead = [&](engine::GameObject* go) {
        ObstacleType* it = go->GetComponent<ObstacleType>();
        return it && FrontObstacleCondition(origin, nearEdge, farEdge, it);
    };
    // Returns the first match in list order, not the nearest, and road obstacles come before
    // police cars. Callers can rely on there being something ahead, not on which.
    for (engine::GameObject* go : ActiveObstacles())
        if (ahead(go)) return go->transform();
    if (const EnemyManager* police = EnemyManager::Instance())
        for (engine::GameObject* go : police->GetAllRandomEnemies())
            if (ahead(go)) return go->transform();
    return nullptr;
}

bool Controller::FrontObstacleCondition(const glm::vec3& origin, const glm::vec3& myMin, const glm::vec3& myMax,
                                        ObstacleType* it) {
    using TI = Item::TypeItem;
    const glm::vec3 lo = it->GetBoxMin();
    const glm::vec3 hi = it->GetBoxMax();
    // Only the origin's x is tested, so an obstacle that would merely clip the car's side does not
    // count. Ramps are left out.
    return Between(origin.x, lo.x, hi.x) && ZRangesOverlap(myMin.z, myMax.z, lo.z, hi.z) &&
           IsKind(*it, {TI::Obstacle, TI::Moving_Obstacle, TI::Obstacle_Barricade}) && !it->IsRamp();
}

bool Controller::IsTutorialObstacleNear() {
    // A shield or a sprint turns the check off, as does being outside the tutorial.
    if (!GameController::Instance()->IsDoingTutorial() || IsShieldActive() || IsSprintActive()) return false;
    const glm::vec3 nearEdge = GetBoxMax();
    const glm::vec3 farEdge = nearEdge + glm::vec3(0.0f, 0.0f, kTutorialReach);
    for (engine::GameObject* go : ActiveObstacles())
        if (Item* it = go->GetComponent<Item>(); it && IsTutorialObstacleNearCondition(nearEdge, farEdge, it))
            return true;
    return false;
}

bool Controller::IsTutorialObstacleNearCondition(const glm::vec3& myMin, const glm::vec3& myMax, Item* it) {
    const glm::vec3 lo = it->GetBoxMin();
    const glm::vec3 hi = it->GetBoxMax();
    const float x = transform()->position().x;
    // Probes the centre and both sides of the lane. With a lane size of 1.8 at x 0 the probes are
    // at -0.8, 0 and 0.8, kept 0.1 short of the lane's edges so the next lane's obstacles are not
    // picked up.
    const float reach = GameController::Instance()->GetSizeLaneX() * 0.5f - 0.1f;
    const bool inX = Between(x, lo.x, hi.x) || Between(x - reach, lo.x, hi.x) || Between(x + reach, lo.x, hi.x);
    return inX && ZRangesOverlap(myMin.z, myMax.z, lo.z, hi.z) && it->itemType == Item::TypeItem::Obstacle;
}

Item* Controller::ObstacleInsideBounds() {
    // Other cars get null, so EnablePhysics throws them without lifting them first.
    if (!IsPlayerCar()) return nullptr;
    for (engine::GameObject* go : ActiveObstacles())
        if (Item* it = go->GetComponent<Item>(); it && ItemPointInside(*it)) return it;
    const GameController* run = GameController::Instance();
    for (ControllerEnemyRandom* police : run->GetEnemyRandomController())
        if (Item* it = police ? police->GetComponent<Item>() : nullptr; it && ItemPointInside(*it)) return it;
    if (const ControllerEnemyRandom* large = run->GetEnemyRandomControllerXL())
        if (Item* it = large->GetComponent<Item>(); it && ItemPointInside(*it)) return it;
    return nullptr;
}

bool Controller::ItemPointInside(Item& it) {
    const glm::vec3 p = it.transform()->position();
    const float c = it.GetBoxCenter().z;
    // Tests the item's origin and two points near the ends of its box. A depth of 5 centred on the
    // origin gives a reach of 2, so the points lie at -2, 0 and 2, half a unit inside each end.
    const float reach = it.GetBoxSize().z / kCrashPointDivisor;
    for (const glm::vec3& q : {p, p + glm::vec3(0.0f, 0.0f, c + reach), p + glm::vec3(0.0f, 0.0f, c - reach)})
        if (InsideBounds(q.x, q.y, q.z)) return true;
    return false;
}

void Controller::PlayCarSound(std::string_view name) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (IsPlayerCar()) {
        sound->Play(name);
        return;
    }
    // Other cars are heard only within audible distance of the player's car, and not at all while
    // there is no player.
    const Controller* player = GameController::Instance()->GetPlayerController();
    if (player && sound->IsAudibleEnemyDistance(glm::distance(transform()->position(), player->transform()->position())))
        sound->Play(name);
}
