/*
 * Decides when a crossing car's horn and flash are cued. IsNear hands the item's box to a test run
 * over the cars through AnyCar, and a car passes if it is close beside the item in x and level
 * with it in z.
 */
#include "game/track_contents/CrossCarFlash.h"

#include "engine/core/Transform.h"
#include "game/core/Item.h"
#include "game/player/Controller.h"

namespace {

constexpr float kBesideGap = 1.8f;
constexpr float kAlongMargin = 1.0f;

}  // namespace

bool CrossCarFlash::IsNear() { return CharacterAtFront(); }

bool CrossCarFlash::CharacterAtFront() {
    const glm::vec3 itemMax = item->GetBoxMax(), itemMin = item->GetBoxMin();
    return AnyCar([&](Controller& car) { return CharacterAtFrontCondition(car, itemMax, itemMin); });
}

bool CrossCarFlash::CharacterAtFrontCondition(Controller& car, const glm::vec3& itemMax, const glm::vec3& itemMin) const {
    const glm::vec3 forward = transform()->forward();
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    const glm::vec3 carMin = car.GetBoxMin(), carMax = car.GetBoxMax();
    // Both gaps are negative or zero once the boxes overlap in x, so only a car wholly to one side
    // can count.
    const float pastPlus = carMin.x - itemMax.x, pastMinus = itemMin.x - carMax.x;
    const bool beside = (Item::LookLeft(forward, right) && pastPlus > 0.0f && pastPlus < kBesideGap) ||
                        (!Item::LookLeft(forward, right) && Item::LookRight(forward, right) && pastMinus > 0.0f &&
                         pastMinus < kBesideGap);
    if (!beside) return false;
    const float lo = itemMin.z - kAlongMargin, hi = itemMax.z + kAlongMargin;
    const float a = carMin.z, b = carMax.z;
    // An item from z 10 to 12 widens to 9 to 13: a car from 8 to 9.5 is level with it, one from 5
    // to 9 is not.
    return (b > lo && a < lo) || (a < hi && b > hi) || (b < hi && a > lo) || (a < lo && b > hi);
}

BV_REFLECT(CrossCarFlash, BusHorn)
