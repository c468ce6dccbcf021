/*
 * Decides on each Enable whether a box appears and which child pickup it shows. The rows' pickups
 * are switched off first; then the box kind's cooldown, the appearance draw and the weighted row
 * draw must succeed in turn before SetBooster activates the box and one child. BoosterManager
 * holds the time stamps for all boxes, so one box's choice limits the next.
 */
#include "game/track_contents/Booster.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameController.h"
#include "game/track_contents/BoosterManager.h"

namespace {

constexpr float kDrawMin = 1.0f;
constexpr float kDrawMax = 100.0f;

float Draw() { return engine::Random::Range(kDrawMin, kDrawMax); }

}  // namespace

BV_REFLECT_STRUCT(Booster::TypeProbability, BV_FIELD(Booster::TypeProbability, item),
                  BV_FIELD(Booster::TypeProbability, probability))

void Booster::ItemGet(Controller*) {}

void Booster::Enable() {
    DisableAllObjects();
    if (!CheckTime()) return;
    if (!CheckProbability()) return;
    SelectBooster();
}

void Booster::DisableAllObjects() {
    for (const TypeProbability& row : boosterTypeProbabilities) row.item->SetItemActive(false);
}

bool Booster::CheckTime() const {
    const BoosterManager* manager = BoosterManager::Instance();
    return manager && manager->IsAvailable(itemType);
}

// Draws run from 1 to 100, so a value of 100 passes every time, 25 passes draws up to 25, and
// anything below 1 never passes.
bool Booster::CheckProbability() const { return Draw() <= appearanceProbability; }

// With weights 30 and 50, a draw of 30 lands on the first row, 31 on the second, and 81 on none,
// which leaves the box empty.
const Booster::TypeProbability* Booster::RowAt(float draw) const {
    float sum = 0.0f;
    for (const TypeProbability& row : boosterTypeProbabilities) {
        sum += row.probability;
        if (sum >= draw) return &row;
    }
    return nullptr;
}

bool Booster::AnyReachableRowAvailable() const {
    float sum = 0.0f;
    for (const TypeProbability& row : boosterTypeProbabilities) {
        const float from = std::max(sum, kDrawMin);
        sum += row.probability;
        // Clips the row's span to the draw range: after weights 60 and 50, a third row of 20 spans
        // 110 to 130 and can't be drawn, so its availability must not count.
        const bool reachable = std::min(sum, kDrawMax) > from;
        if (reachable && CheckBoosterAvailability(row.item)) return true;
    }
    return false;
}

void Booster::SelectBooster() {
    if (!AnyReachableRowAvailable()) return;
    // A row that is cooling down causes a redraw, so its share passes to the other outcomes, the
    // empty one included.
    for (;;) {
        const TypeProbability* row = RowAt(Draw());
        if (!row) return;
        if (CheckBoosterAvailability(row->item)) {
            SetBooster(row->item);
            return;
        }
    }
}

bool Booster::CheckBoosterAvailability(const Item* item) const {
    const BoosterManager* manager = BoosterManager::Instance();
    return manager && manager->IsAvailable(item->itemType);
}

void Booster::SetBooster(Item* item) {
    SetNewTimes(item);
    SetItemActive(true);
    item->SetItemActive(true);
}

// Relies on the earlier availability check having found the manager. Both kinds are stamped when
// shown, not when taken, so a pickup the car misses still starts its cooldown.
void Booster::SetNewTimes(const Item* item) {
    BoosterManager* manager = BoosterManager::Instance();
    const float now = GameController::Instance()->raceTime;
    manager->Stamp(item->itemType, now);
    manager->Stamp(itemType, now);
}

void Booster::CheckLoaded(engine::LoadContext& ctx) const {
    const std::size_t length = ctx.field.size();
    for (std::size_t i = 0; i < boosterTypeProbabilities.size(); ++i) {
        const TypeProbability& row = boosterTypeProbabilities[i];
        const auto fail = [&ctx, length, i](const char* member, const std::string& what) {
            // Cuts the path back to its length on entry, so a second failure would not extend the
            // first one's path.
            ctx.field.resize(length);
            ctx.field += ".boosterTypeProbabilities[" + std::to_string(i) + "]" + member;
            ctx.Fail(what);
        };
        if (!row.item) fail(".item", "a box row needs the pickup it shows");
        const bool directChild = row.item->transform()->parent() == transform();
        if (!directChild || !dynamic_cast<const CollectableType*>(row.item))
            fail(".item", "a box row shows a pickup placed as a direct child of the box");
        if (row.item->itemType == TypeItem::Null)
            fail(".item", "the row's pickup needs its kind in data: the box reads it before the pickup starts");
        if (row.probability < 0.0f) fail(".probability", "a row's weight is a percentage of 0 or more");
    }
}

BV_REFLECT(Booster, CollectableType, BV_FIELD(Booster, appearanceProbability),
           BV_FIELD(Booster, boosterTypeProbabilities))
