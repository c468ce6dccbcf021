/*
 * Drives a car of a crossing block over the road and stops it for cars near the crossing. Each
 * frame Drive wraps the car round, checks for a stopping place and for someone near, then halts,
 * restarts, brakes or cruises. The block's cars share state through their Building: the chosen
 * borders, a done flag and a stopping car per direction, and the crashed flag. Contacts reach
 * Crash through ItemGet or OnTriggerEnter, and the flags it sets change where the other cars may
 * stop.
 */
#include "game/track_contents/CrossMovingObstacle.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/Building.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleContact.h"

namespace {

const glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};
// How far a wrapping car goes behind the last car of the block.
constexpr float kWrapGap = 6.0f;
// The speed a brake eases down to, per frame.
constexpr float kCreep = 0.002f;
// Below this a car counts as standing.
constexpr float kStanding = 0.001f;
// A car brakes once its stop lies closer than this.
constexpr float kBrakeDist = 3.0f;

Controller* Player() {
    const GameController* run = GameController::Instance();
    return run ? run->GetPlayerController() : nullptr;
}

// A car a throw parked keeps its place in the block, far off the road.
bool Parked(const Item& car) { return car.transform()->localPosition() == PatternSystem::posStart; }

}  // namespace

void CrossMovingObstacle::Start() {
    ObstacleType::Start();
    SetItemType();
    const engine::Transform* parent = transform()->parent();
    // A car without a parent gets no block, and Drive then returns before moving it.
    crossRoad = parent ? parent->gameObject()->GetComponent<Building>() : nullptr;
}

void CrossMovingObstacle::Enable() {
    ObstacleType::Enable();
    if (PatternSystem* road = PatternSystem::Instance()) road->AddActiveObstacle(gameObject());
    StartAnimation();
    crossMovingItem = true;
    itemActive = true;
    // A car placed again after a stop must begin as a cruising one; a leftover true would send it
    // through the restart branch of Drive.
    crossStopped = false;
}

void CrossMovingObstacle::Disable() {
    Item::Disable();
    if (crossMovingItem) ResetCrossMovingItem();
    if (PatternSystem* road = PatternSystem::Instance()) road->RemoveActiveObstacle(gameObject());
}

void CrossMovingObstacle::HideObj() {
    if (useAbsorb) return;
    // This exact position is what Parked looks for, so a hidden car no longer sets the end of the
    // queue for the others.
    transform()->SetLocalPosition(PatternSystem::posStart);
}

void CrossMovingObstacle::ResetCrossMovingItem() {
    // With this flag cleared Drive does nothing until Enable or UseCrossMovingItem sets it again;
    // RestartCrossMovingItem does not.
    crossMovingItem = false;
    StopAnimation();
    iniBrake = glm::vec3(0.0f);
    iniBrakeDist = 0.0f;
}

void CrossMovingObstacle::RestartCrossMovingItem() {
    // The block chooses again before the car leaves its stop, and the zeroed brake values below
    // let the next brake measure its own starting distance.
    if (crossRoad) crossRoad->ChooseStop();
    StartAnimation();
    crossStopped = false;
    iniBrake = glm::vec3(0.0f);
    iniBrakeDist = 0.0f;
}

void CrossMovingObstacle::UseCrossMovingItem() {
    StartAnimation();
    crossMovingItem = true;
    itemActive = true;
    crossStopped = false;
}

// --- per frame ---------------------------------------------------------------------------------

void CrossMovingObstacle::Update() {
    Drive();
    ThrowingClon();
}

void CrossMovingObstacle::Drive() {
    if (!itemActive) {
        if (crossMovingItem) ResetCrossMovingItem();
        return;
    }
    if (!crossMovingItem || !crossRoad) return;
    const GameAttribute* race = GameAttribute::Instance();
    const GameController* run = GameController::Instance();
    if (!race || !run || !race->isPlaying) {
        ResetCrossMovingItem();
        return;
    }
    if (race->pause) {
        // A pause leaves crossMovingItem set, so the car drives on afterwards, whereas a race that
        // is not playing clears it above.
        StopAnimation();
        return;
    }

    // Wrapping comes before the stop test, so the rest of the frame works from the new place at
    // the back of the queue.
    if (CrossCarOutOfRight())
        SetLocalX(GetCrossLeftPos());
    else if (CrossCarOutOfLeft())
        SetLocalX(GetCrossRightPos());

    // With nearCrossStop off this stays 0, but near is then false too, so the brake branch does
    // not read it.
    float dist = 0.0f;
    const bool atStop = IsPositionToStop(dist);
    // Looked at in every frame: it also tells a police car near the crossing to stop here.
    const bool near = run->nearCrossStop && CharacterNearCross(run->nearCrossDistBefore, run->nearCrossDistAfter);
    // A stopping place holds the car only while someone is near; a car close ahead holds it in
    // either case.
    if ((near && atStop) || CrossItemNear()) {
        StopAnimation();
        crossStopped = true;
        return;
    }
    // Reached by a car that stood in an earlier frame and has no reason to stand now. If the block
    // has crashed or the player is beyond it in z, the car stays where it is for good; otherwise
    // it drives on.
    if (crossStopped) {
        const Controller* player = Player();
        const bool passed = player && crossRoad->transform()->position().z < player->transform()->position().z;
        if (crossRoad->GetCrashed() || passed) {
            ResetCrossMovingItem();
            return;
        }
        RestartCrossMovingItem();
        // The restart had the block choose again, so the distance for the brake below is measured
        // anew.
        IsPositionToStop(dist);
    }

    const glm::vec3 forward = transform()->forward();
    glm::vec3 velocity(0.0f);
    // True once a car of this direction has claimed the stop, or after a crash. The car then
    // starts to ease at whatever distance its next place lies, not just within kBrakeDist.
    const bool sideTaken =
        (HeadingRight() && crossRoad->GetStopRightDone()) || (HeadingLeft() && crossRoad->GetStopLeftDone());
    if (near && (dist < kBrakeDist || sideTaken)) {
        if (iniBrakeDist == 0.0f) iniBrakeDist = dist;
        // A brake begun on the stop itself has nothing left to ease over: it ends at the creep.
        const float t = iniBrakeDist > 0.0f ? std::clamp((iniBrakeDist - dist) / iniBrakeDist, 0.0f, 1.0f) : 1.0f;
        // The easing follows distance, not time. A brake begun 2 units out starts at the stored
        // velocity, is halfway to the creep with 1 unit left, and reaches the creep at the stop.
        velocity = glm::mix(iniBrake, forward * kCreep, t);
        // The first car to brake in a direction claims it. From then on the block's chosen border
        // is binding for this car alone, and later ones use the nearest border.
        if (HeadingRight() && !crossRoad->GetStopRightDone()) {
            crossRoad->SetStopRightDone(true);
            crossRoad->SetRightItemToStop(this);
        } else if (HeadingLeft() && !crossRoad->GetStopLeftDone()) {
            crossRoad->SetStopLeftDone(true);
            crossRoad->SetLeftItemToStop(this);
        }
    } else {
        // A speedMove of 10 with a run increase of 30 gives (10 + 2) * 0.02 = 0.24 units per
        // frame.
        velocity = forward * (speedMove + run->GetSpeedTotalInc() / 15.0f) * 0.02f;
        iniBrake = velocity;
    }
    transform()->Translate(velocity, engine::Space::World);
    // The creep of 0.002 lies above this limit of 0.001, so a creeping car keeps its animation.
    if (glm::length(velocity) < kStanding)
        StopAnimation();
    else
        StartAnimation();
}

// --- stopping places ---------------------------------------------------------------------------

bool CrossMovingObstacle::IsPositionToStop(float& dist) {
    const GameController* run = GameController::Instance();
    if (!run || !run->nearCrossStop || !crossRoad) return false;
    const auto& borders = run->GetCrossBorders();
    const float a = GetCrossItemFront().x;
    const float len = GetCrossItemLong();
    const bool right = HeadingRight(), left = HeadingLeft();
    const auto& stop = crossRoad->GetStop().stop;
    const int stopIndex = right ? stop[0] : left ? stop[1] : -1;
    const bool sideDone = right ? crossRoad->GetStopRightDone() : left && crossRoad->GetStopLeftDone();
    const bool designated = crossRoad->GetRightItemToStop() == this || crossRoad->GetLeftItemToStop() == this;

    if (designated || (stopIndex >= 0 && !sideDone)) {
        if (!right && !left) {
            dist = 0.0f;
            return true;
        }
        const float b = borders[static_cast<std::size_t>(stopIndex)];
        // For a border at 4, a front between 3.95 and 4.05 counts as there. Heading right with a
        // length of 2.5, the car is then set to x 1.5, which puts its bumper on the border.
        if (b - kStopSlack <= a && a <= b + kStopSlack) {
            glm::vec3 position = transform()->position();
            position.x = right ? b - len : b + len;
            transform()->SetPosition(position);
            dist = 0.0f;
            return true;
        }
        // A border already behind the bumper leaves the distance at kFar, well outside the braking
        // range.
        dist = kFar;
        if (right && b - a > 0.0f) dist = b - a;
        if (left && a - b > 0.0f) dist = a - b;
        return false;
    }

    const float x = transform()->position().x;
    const bool onBorder =
        std::any_of(borders.begin(), borders.end(), [a](float b) { return std::abs(a - b) <= kStopSlack; });
    // Bumper and origin must both lie beyond the same outer border, so a car still straddling the
    // edge is not off the road. This takes the borders to be in rising order and not empty.
    const bool offRoad = (a < borders.front() && x < borders.front()) || (a > borders.back() && x > borders.back());
    if (onBorder || offRoad) {
        dist = 0.0f;
        return true;
    }
    dist = kFar;
    for (const float b : borders) {
        // Keeps the nearest border ahead: heading right with the front at 0.4, borders at 1 and 3
        // give 0.6.
        if (right && b - a > 0.0f && b - a < dist) dist = b - a;
        if (left && a - b > 0.0f && a - b < dist) dist = a - b;
    }
    // Measured from the origin, not the bumper. This serves a car whose front is past the last
    // border: with that border at 6 and the origin at 4, it has 2 units to go until it is off the
    // road.
    if (right && borders.back() - x > 0.0f && borders.back() - x < dist) dist = borders.back() - x;
    if (left && x - borders.front() > 0.0f && x - borders.front() < dist) dist = x - borders.front();
    return false;
}

bool CrossMovingObstacle::CharacterNearCross(float beforeDistZ, float afterDistZ) {
    const GameController* run = GameController::Instance();
    if (!run || !crossRoad) return false;
    const glm::vec3 myMax = GetBoxMax(), myMin = GetBoxMin();
    auto near = [&](Controller* ch) {
        return ch && CharacterNearCrossCondition(ch, myMax, myMin, beforeDistZ, afterDistZ);
    };
    // The order matters: if the player's car or the following police car is near, the search ends
    // here and no random police car is given this crossing in that call.
    if (near(run->GetPlayerController())) return true;
    if (ControllerEnemyFollow* follow = run->GetEnemyFollowController(); follow && follow->running && near(follow))
        return true;
    auto stopsHere = [&](ControllerEnemyRandom* police) {
        if (!police || !police->running || !near(police)) return false;
        police->crossRoad = crossRoad;
        return true;
    };
    for (ControllerEnemyRandom* police : run->GetEnemyRandomController())
        if (stopsHere(police)) return true;
    return stopsHere(run->GetEnemyRandomControllerXL());
}

bool CrossMovingObstacle::CharacterNearCrossCondition(Controller* ch, const glm::vec3&, const glm::vec3&,
                                                      float beforeDistZ, float afterDistZ) const {
    // With a crossing from z 100 to 110, a before distance of 20 and an after distance of 5, a car
    // is near from the moment its front reaches 80 until its rear passes 115.
    return ch->GetBoxMax().z >= crossRoad->GetCrossMin().z - beforeDistZ &&
           ch->GetBoxMin().z <= crossRoad->GetCrossMax().z + afterDistZ;
}

bool CrossMovingObstacle::CrossItemNear() const {
    if (!crossRoad) return false;
    const bool right = HeadingRight(), left = HeadingLeft();
    const float front = GetCrossItemFront().x;
    // Without a GameController the lane width is 0, and no gap can be smaller than that.
    const float lane = GameController::Instance() ? GameController::Instance()->GetSizeLaneX() : 0.0f;
    for (const Item* other : crossRoad->GetItems()) {
        if (other == this) continue;
        const glm::vec3 otherForward = other->transform()->forward();
        const float otherX = other->transform()->position().x;
        // The gap runs from this car's bumper to the other's origin, and only cars with the same
        // heading count. With a lane of 2.5, a front at 1 and a car at 3 give 2, so this one
        // waits.
        if (right && Item::LookRight(otherForward, kWorldRight) && otherX - front > 0.0f && otherX - front < lane)
            return true;
        if (left && Item::LookLeft(otherForward, kWorldRight) && front - otherX > 0.0f && front - otherX < lane)
            return true;
    }
    return false;
}

// --- wrapping round ----------------------------------------------------------------------------

bool CrossMovingObstacle::CrossCarOutOfRight() const {
    // Wrapping uses the block's own axis and local x, while stopping uses world x. In a block
    // turned by 180 degrees the two directions are opposite, so the two pairs of heading tests are
    // not interchangeable.
    return HeadingBlockRight() && transform()->localPosition().x > crossRightLimit;
}

bool CrossMovingObstacle::CrossCarOutOfLeft() const {
    return HeadingBlockLeft() && transform()->localPosition().x < crossLeftLimit;
}

float CrossMovingObstacle::GetCrossLeftPos() const {
    // Starting from the car's own place gives a result even if the others are all parked. With
    // cars at 9, 2 and -4 and a length of 4, the new x is -4 - 4 - 6 = -14.
    float least = transform()->localPosition().x;
    for (const Item* car : crossRoad->GetItems())
        if (!Parked(*car)) least = std::min(least, car->transform()->localPosition().x);
    return least - GetCrossItemLong() - kWrapGap;
}

float CrossMovingObstacle::GetCrossRightPos() const {
    float most = transform()->localPosition().x;
    for (const Item* car : crossRoad->GetItems())
        if (!Parked(*car)) most = std::max(most, car->transform()->localPosition().x);
    return most + GetCrossItemLong() + kWrapGap;
}

void CrossMovingObstacle::SetLocalX(float x) {
    glm::vec3 local = transform()->localPosition();
    local.x = x;
    transform()->SetLocalPosition(local);
}

// --- the car's shape and heading -----------------------------------------------------------------

bool CrossMovingObstacle::HeadingRight() const { return Item::LookRight(transform()->forward(), kWorldRight); }

bool CrossMovingObstacle::HeadingLeft() const { return Item::LookLeft(transform()->forward(), kWorldRight); }

bool CrossMovingObstacle::HeadingBlockRight() const {
    return crossRoad && Item::LookRight(transform()->forward(), crossRoad->transform()->right());
}

bool CrossMovingObstacle::HeadingBlockLeft() const {
    return crossRoad && Item::LookLeft(transform()->forward(), crossRoad->transform()->right());
}

float CrossMovingObstacle::GetCrossItemLong() const {
    const float x = transform()->position().x;
    // The box length less the part behind the origin: a box 5 long that begins 1 unit behind the
    // origin puts the bumper 4 units ahead.
    if (HeadingRight()) return GetBoxSize().z + (GetBoxMin().x - x);
    if (HeadingLeft()) return GetBoxSize().z + (x - GetBoxMax().x);
    return 0.0f;
}

glm::vec3 CrossMovingObstacle::GetCrossItemFront() const {
    glm::vec3 front = transform()->position();
    if (HeadingRight()) front.x += GetCrossItemLong();
    else if (HeadingLeft()) front.x -= GetCrossItemLong();
    return front;
}

// --- crashes -------------------------------------------------------------------------------------

void CrossMovingObstacle::Crash() {
    ResetCrossMovingItem();
    if (!crossRoad) return;
    crossRoad->SetCrashed(true);
    // Marking both directions done moves the unclaimed cars to the any-border rule of
    // IsPositionToStop. A car that had already claimed its direction still aims at its chosen
    // border.
    crossRoad->SetStopRightDone(true);
    crossRoad->SetStopLeftDone(true);
}

bool CrossMovingObstacle::FarAheadPolice(const engine::GameObject& candidate) const {
    const ControllerEnemyRandom* police = candidate.GetComponent<ControllerEnemyRandom>();
    const Controller* player = Player();
    // Without a player, or for anything but a random police car, the answer is false and the crash
    // counts.
    return police && player && police->transform()->position().z - player->transform()->position().z >= distEnemyCrash;
}

void CrossMovingObstacle::ItemGet(Controller* car) {
    ObstacleType::ItemGet(car);
    // The base effect has run by now; a random police car far ahead is only kept from halting this
    // car.
    if (car && typeid(*car) == typeid(ControllerEnemyRandom) && FarAheadPolice(*car->gameObject())) return;
    Crash();
}

void CrossMovingObstacle::OnTriggerEnter(engine::Collider* other) {
    if (!itemActive || !crossMovingItem) return;
    engine::GameObject& object = *other->gameObject();
    // Stays null unless the touched object or its parent can halt this car. A thrown item is
    // knocked aside and leaves it null, so the drive goes on.
    const engine::GameObject* candidate = nullptr;
    if (Item* item = ObstacleContact::TaggedItem(object)) {
        if (ObstacleContact::StopsMovers(item->itemType))
            candidate = &object;
        else if (item->itemType == TypeItem::Throw)
            ObstacleContact::KnockThrow(*this, *item);
    } else if (engine::Transform* parent = object.transform()->parent(); parent && parent->gameObject()->CompareTag("Item")) {
        const Item* owner = parent->gameObject()->GetComponent<Item>();
        if (owner && ObstacleContact::StopsMovers(owner->itemType))
            candidate = parent->gameObject();
        else if (ObstacleContact::IsCrashingCar(*other))
            candidate = &object;
    }
    if (candidate && !FarAheadPolice(*candidate)) Crash();
}

// --- load checks ---------------------------------------------------------------------------------

void CrossMovingObstacle::CheckLoaded(engine::LoadContext& ctx) const {
    const engine::Transform* parent = transform()->parent();
    if (!parent) {
        if (ctx.fileRoots.size() == 1 && ctx.fileRoots.front() == gameObject()) return;
        // The code below dereferences parent, so it relies on Fail not returning.
        ctx.Fail("a crossing car needs a crossing block (a Building of typeBuilding 1) as its parent");
    }
    const Building* block = parent->gameObject()->GetComponent<Building>();
    if (!block || block->typeBuilding != Building::TypeBuilding::Cross)
        ctx.Fail("a crossing car needs a crossing block (a Building of typeBuilding 1) as its parent, not '" +
                 parent->gameObject()->name + "'");
}

BV_REFLECT(CrossMovingObstacle, ObstacleType, BV_FIELD(CrossMovingObstacle, crossRightLimit),
           BV_FIELD(CrossMovingObstacle, crossLeftLimit))
