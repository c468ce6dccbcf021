/*
 * Chooses a police car's lane changes by comparing boxes and lane positions with the obstacles and
 * cars around it. IAInput drives it: it refreshes overContainer, carries out a queued second step,
 * or lets one of the two choosers pick a lane once something triggers a change. The choosers
 * combine a test beside the car (BlockedAt) with one ahead (CheckFrontObstacle), which walk the
 * road, the pool and the running cars. The answer is left in directInput, and a second step
 * through the middle lane in directInputNext.
 */
#include <initializer_list>

#include "engine/core/Random.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyManager.h"
#include "game/track_contents/ObstacleType.h"

namespace {

using K = Item::TypeItem;

// Both ends are excluded, so a value exactly on an edge is outside.
bool Inside(float v, float lo, float hi) { return lo < v && v < hi; }

// Whether [a1, a2] and [b1, b2] overlap: an end of a inside b, b inside a, or b covering a.
bool ZOverlap(float a1, float a2, float b1, float b2) {
    // Ranges that only touch do not overlap: [0, 4] and [4, 6] give false, [0, 4] and [3, 6] give
    // true because 4 lies inside the second.
    return Inside(a1, b1, b2) || Inside(a2, b1, b2) || (a1 < b1 && b2 < a2) || (b1 < a1 && a2 < b2);
}

bool IsContainer(const ObstacleType& it) { return it.itemType == K::Obstacle && it.HasObstacleFall(); }

// Every obstacle the police look ahead at: the road's active obstacles, then, unless
// `roadOnly`, the pooled random cars (with `withPooledCars`) and the large car, by their
// obstacle parts. `visit` answers true to stop.
template <class F> void ForEachObstacle(bool roadOnly, bool withPooledCars, F&& visit) {
    // The road's walk takes no answer from its callback, so this flag skips the remaining entries
    // after a stop and also keeps the pool from being visited.
    bool done = false;
    if (PatternSystem* road = PatternSystem::Instance())
        road->GetActiveObstacles().ForEach([&](engine::GameObject* go) {
            if (done || !go) return;
            if (auto* it = go->GetComponent<ObstacleType>()) done = visit(*it);
        });
    const EnemyManager* pool = EnemyManager::Instance();
    if (done || roadOnly || !pool) return;
    if (withPooledCars)
        for (ControllerEnemyRandom* car : pool->randomEnemies)
            if (auto* it = car->GetComponent<Enemy>(); it && visit(*it)) return;
    if (pool->specialEnemy)
        if (auto* it = pool->specialEnemy->GetComponent<Enemy>()) visit(*it);
}

}  // namespace

// Only x is replaced; y and z stay the car's own, so the point is where the car would be if it
// stood in that lane now.
glm::vec3 ControllerEnemyRandom::LanePoint(Position lane) const {
    const GameController* run = GameController::Instance();
    const glm::vec3 p = transform()->position();
    switch (lane) {
        case Position::Left: return {run->GetLeftLaneX(), p.y, p.z};
        case Position::Right: return {run->GetRightLaneX(), p.y, p.z};
        default: return {run->GetMiddleLaneX(), p.y, p.z};
    }
}

bool ControllerEnemyRandom::IsBlocking(const ObstacleType& it) const {
    switch (it.itemType) {
        case K::Moving_Obstacle:
        case K::Obstacle_Barricade:
        case K::Cross_Moving_Obstacle:
        case K::Vertical_Obstacle:
        case K::TunnelWall: return true;
        case K::Obstacle: {
            // A running police car is no obstacle here. That also covers the asking car, which
            // meets itself when the pool is walked; other running cars are found by
            // CheckCharacter. A car that is not running blocks like any obstacle.
            const auto* police = it.GetComponent<ControllerEnemyRandom>();
            return !police || !police->running;
        }
        default: return false;
    }
}

void ControllerEnemyRandom::IAInput() {
    // With the player dead no change is started or kept queued: CheckLane would carry it out.
    if (GameAttribute::Instance()->life <= 0.0f) {
        directInput = directInputNext = DirectionInput::Null;
        return;
    }
    // Refreshed before any lane test, because the front and side tests read it to decide whether
    // containers block and whether a lane without one is a drop.
    overContainer = OverContainer();
    const int r = engine::Random::Range(0, 1000);
    // With randomMoves, r must be below 5 out of 1000, so a car that is still reaching the player
    // changes lane unprompted in about one call in 200.
    const int randomLimit = randomMoves ? 5 : 0;
    directInput = DirectionInput::Null;
    // A queued step is kept while the first change is still under way, and is tried once that has
    // ended.
    if (IsChangingLane()) return;
    // The queued step is tested again, since the cars have moved since it was chosen. Blocked or
    // not, it is then dropped and nothing else is chosen in this call.
    if (directInputNext != DirectionInput::Null) {
        if (directInputNext == DirectionInput::Right && !BlockedAt(Position::Right))
            directInput = DirectionInput::Right;
        else if (directInputNext == DirectionInput::Left && !BlockedAt(Position::Left))
            directInput = DirectionInput::Left;
        directInputNext = DirectionInput::Null;
        return;
    }
    const bool trigger = CheckFrontObstacle(transform()->position(), true) || FixPlayerBlocked() ||
                         (r < randomLimit && reachingPlayer);
    if (!trigger) return;
    switch (positionStand) {
        case Position::Right: ChooseFromSide(Position::Middle, DirectionInput::Left, Position::Left); break;
        case Position::Left: ChooseFromSide(Position::Middle, DirectionInput::Right, Position::Right); break;
        case Position::Middle: ChooseFromMiddle(); break;
        case Position::Null: break;
    }
    // A chosen change answers the blocked player, so the flag falls. If no lane was free it stays
    // set, and the next call can try again.
    if (directInput != DirectionInput::Null && FixPlayerBlocked()) reachingPlayerBlocked = false;
}

// Looks only level with the car and just around it; what lies further ahead in the lane is for the
// caller to check.
bool ControllerEnemyRandom::BlockedAt(Position lane) {
    return CheckSideObstacle(LanePoint(lane)) || CheckCharacter(lane, distCheckCharacter);
}

// From a side lane the middle must be free beside the car. If it is also clear ahead, one step is
// enough; otherwise the car may only cross it on the way to the far lane.
void ControllerEnemyRandom::ChooseFromSide(Position middleward, DirectionInput towards, Position farLane) {
    if (BlockedAt(middleward)) return;
    const ObstacleType* ahead = CheckFrontObstacle(LanePoint(middleward), false);
    if (!ahead) {
        directInput = towards;
        return;
    }
    const float gap = ahead->GetBoxMin().z - GetBoxMax().z;
    // The room needed to cross in front of the obstacle. With visibleDist at its default 5, the
    // gap must exceed 3.33: 4 is enough, 3 is not.
    const float enough = (reachingPlayerBlocked ? visibleDistDual : visibleDist) / 1.5f;
    if (gap > enough && !CheckCharacter(farLane, distCheckCharacter) && !CheckFrontObstacle(LanePoint(farLane), false)) {
        directInput = towards;
        // Queues the second step. Obstacles beside the car in the far lane are not tested here;
        // IAInput does that when the step is due.
        directInputNext = towards;
    }
}

void ControllerEnemyRandom::ChooseFromMiddle() {
    const auto blocked = [this](Position lane) {
        return BlockedAt(lane) || CheckFrontObstacle(LanePoint(lane), false) != nullptr;
    };
    const Position first = midCheckLeft ? Position::Right : Position::Left;
    const Position second = midCheckLeft ? Position::Left : Position::Right;
    const auto input = [](Position lane) {
        return lane == Position::Right ? DirectionInput::Right : DirectionInput::Left;
    };
    if (!blocked(first))
        directInput = input(first);
    else if (!blocked(second))
        directInput = input(second);
    // Flipped on every call, even when both lanes were blocked, so the lane tried first
    // alternates. While it is false, left comes first.
    midCheckLeft = !midCheckLeft;
}

// Only the x of origin matters; distances run from the car's own front. In its own lane it looks
// from minDist to visibleDist, in another from its front to visibleDistDual. The result is the
// first match in visiting order, or null.
ObstacleType* ControllerEnemyRandom::CheckFrontObstacle(const glm::vec3& origin, bool isCurrentLane) {
    const float front = GetBoxMax().z;
    const float nearZ = front + (isCurrentLane ? minDist : 0.0f);
    const float farZ = front + (isCurrentLane ? visibleDist : visibleDistDual);
    // Over a container, a lane without a container ahead is a drop: whatever entry is under test blocks.
    const bool emptyAhead = overContainer && CheckFrontEmptyContainer(origin, 5.0f);
    ObstacleType* found = nullptr;
    ForEachObstacle(false, isCurrentLane, [&](ObstacleType& it) {
        if (!emptyAhead && !FrontObstacleCondition(origin, isCurrentLane, nearZ, farZ, it)) return false;
        found = &it;
        return true;
    });
    return found;
}

bool ControllerEnemyRandom::FrontObstacleCondition(const glm::vec3& origin, bool isCurrentLane, float nearZ,
                                                   float farZ, ObstacleType& it) {
    const glm::vec3 lo = it.GetBoxMin();
    const glm::vec3 hi = it.GetBoxMax();
    // Probes the lane's centre and two points 0.1 short of its edges. In a lane 3 wide around x =
    // 0 these are -1.4, 0 and 1.4, so a neighbour's obstacle starting at 1.5 is not counted.
    const float w = GameController::Instance()->GetSizeLaneX() * 0.5f - 0.1f;
    if (!Inside(origin.x, lo.x, hi.x) && !Inside(origin.x - w, lo.x, hi.x) && !Inside(origin.x + w, lo.x, hi.x))
        return false;
    // In the own lane the obstacle must contain farZ or lie wholly in the range. With nearZ 10 and
    // farZ 15, obstacles at 14 to 18 and 11 to 13 count, but one at 9 to 12 does not. In other
    // lanes any overlap counts.
    const bool along = isCurrentLane ? Inside(farZ, lo.z, hi.z) || (nearZ < lo.z && hi.z < farZ)
                                     : ZOverlap(nearZ, farZ, lo.z, hi.z);
    if (!along || !IsBlocking(it)) return false;
    // A ramp never blocks the own lane. In another lane it blocks only when it starts less than
    // visibleDist ahead of the car's front.
    if (it.IsRamp() && (isCurrentLane || !(lo.z - GetBoxMax().z < visibleDist))) return false;
    // Obstacles with a fall do not block a car already over a container, nor the own lane while
    // IsRamp holds.
    if (it.HasObstacleFall() && ((isCurrentLane && IsRamp()) || overContainer)) return false;
    return true;
}

bool ControllerEnemyRandom::CheckSideObstacle(const glm::vec3& origin) {
    bool blocked = false;
    ForEachObstacle(false, true, [&](ObstacleType& it) { return blocked = SideObstacleCondition(origin, it); });
    // Over a container, the next lane must have one level with the car's front too, or moving
    // there would be a drop.
    return blocked || (overContainer && CheckFrontEmptyContainer(origin, 0.0f));
}

bool ControllerEnemyRandom::SideObstacleCondition(const glm::vec3& origin, ObstacleType& it) {
    const glm::vec3 lo = it.GetBoxMin();
    const glm::vec3 hi = it.GetBoxMax();
    return Inside(origin.x, lo.x, hi.x) && ZOverlap(GetBoxMin().z, GetBoxMax().z, lo.z, hi.z) && IsBlocking(it) &&
           !(overContainer && it.HasObstacleFall());
}

template <class F> void ControllerEnemyRandom::ForEachNearCar(F&& visit) {
    if (Controller* player = GameController::Instance()->GetPlayerController()) visit(*player);
    for (ControllerEnemyRandom* other : GameController::Instance()->GetEnemyRandomController())
        if (other != this && other->running) visit(*other);
    ControllerEnemyRandom* large = GameController::Instance()->GetEnemyRandomControllerXL();
    if (large && large != this && large->running) visit(*large);
}

// Near means overlapping in z or a gap under dist at either end. For a car at 10 to 14 and dist 1,
// another at 14.5 to 18 is near and one at 16 to 20 is not.
bool ControllerEnemyRandom::CheckCharacter(Position lane, float dist) {
    const float ownMin = GetBoxMin().z;
    const float ownMax = GetBoxMax().z;
    bool near = false;
    ForEachNearCar([&](Controller& car) {
        if (near || car.GetPositionStand() != lane) return;
        const float rear = car.GetBoxMin().z;
        const float front = car.GetBoxMax().z;
        near = Inside(rear - ownMax, 0.0f, dist) || Inside(ownMin - front, 0.0f, dist) ||
               ZOverlap(ownMin, ownMax, rear, front);
    });
    return near;
}

bool ControllerEnemyRandom::CheckBackCharacter(Position lane, float dist) {
    // Measured from this car's rear to the other's position, not to its front. With the rear at 18
    // and dist 5, positions between 13 and 18 count.
    const float ownRear = transform()->position().z + GetBoxCenter().z - GetBoxSize().z / 2.0f;
    bool behind = false;
    ForEachNearCar([&](Controller& car) {
        if (!behind && car.GetPositionStand() == lane)
            behind = Inside(ownRear - car.transform()->position().z, 0.0f, dist);
    });
    return behind;
}

// Besides answering, this clears reachingPlayerBlocked once no car is close behind in the lane,
// within 8 by default. The answer is true only if the flag is still set, the car is fast enough
// and it is on no ramp.
bool ControllerEnemyRandom::FixPlayerBlocked() {
    if (!CheckBackCharacter(positionStand, distCheckBackCharacter + 3.0f)) {
        reachingPlayerBlocked = false;
        return false;
    }
    const float fastEnough = GameAttribute::Instance()->GetSpeedWithoutEffects() - GameController::Instance()->speedAdd;
    return reachingPlayerBlocked && speedMove > fastEnough && !IsRamp();
}

// Compares x and z only, not height, and takes x from the current lane.
bool ControllerEnemyRandom::OverContainer() {
    const float x = GetCurrentLaneX();
    const float ownMin = GetBoxMin().z;
    const float ownMax = GetBoxMax().z;
    bool over = false;
    ForEachObstacle(true, false, [&](ObstacleType& it) {
        over = IsContainer(it) && Inside(x, it.GetBoxMin().x, it.GetBoxMax().x) &&
               ZOverlap(ownMin, ownMax, it.GetBoxMin().z, it.GetBoxMax().z);
        return over;
    });
    return over;
}

// Tests a single z: with the front at 10 and distAtFront 5, a container must cover 15, and one at
// 12 to 14 does not help.
bool ControllerEnemyRandom::CheckFrontEmptyContainer(const glm::vec3& origin, float distAtFront) {
    const float probe = GetBoxMax().z + distAtFront;
    bool under = false;
    ForEachObstacle(true, false, [&](ObstacleType& it) {
        under = IsContainer(it) && Inside(probe, it.GetBoxMin().z, it.GetBoxMax().z) &&
                Inside(origin.x, it.GetBoxMin().x, it.GetBoxMax().x);
        return under;
    });
    return !under;
}

// Looks twice as far as visibleDist, 10 by default, and returns null when no ramp is in reach.
ObstacleType* ControllerEnemyRandom::CheckFrontRamp(const glm::vec3& origin) {
    const float front = GetBoxMax().z;
    ObstacleType* found = nullptr;
    ForEachObstacle(true, false, [&](ObstacleType& it) {
        if (!it.IsRamp() || !Inside(origin.x, it.GetBoxMin().x, it.GetBoxMax().x) ||
            !ZOverlap(front, front + 2.0f * visibleDist, it.GetBoxMin().z, it.GetBoxMax().z))
            return false;
        found = &it;
        return true;
    });
    return found;
}
