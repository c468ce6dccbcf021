/*
 * Keeps a time stamp and a cooldown per pickup kind and answers whether that kind may be shown
 * again. Start publishes the instance and builds the map from the data rows; InitBoosterTimes
 * changes only entries that exist, so it has to come after Start. Boxes then ask IsAvailable and
 * record what they show with Stamp.
 */
#include "game/track_contents/BoosterManager.h"

#include <set>
#include <string>

#include "engine/data/JsonExcerpt.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameController.h"

namespace engine {

// {"itemType": 30, "cooldown": 20}
template <>
struct FieldCodec<BoosterManager::BoosterCooldown> {
    static void Read(const nlohmann::json& j, BoosterManager::BoosterCooldown& out, LoadContext& ctx) {
        // Tests the shape before at() is reached, which throws on a missing key, so a malformed
        // row is reported through ctx with an excerpt of what was found.
        if (!j.is_object() || !j.contains("itemType") || !j.contains("cooldown"))
            ctx.Fail("expected {\"itemType\": kind, \"cooldown\": seconds}, got " + engine::JsonExcerpt::Of(j));
        FieldCodec<Item::TypeItem>::Read(j.at("itemType"), out.itemType, ctx);
        FieldCodec<float>::Read(j.at("cooldown"), out.cooldown, ctx);
    }
    static void Copy(const BoosterManager::BoosterCooldown& src, BoosterManager::BoosterCooldown& dst, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine

BoosterManager* BoosterManager::instance = nullptr;

void BoosterManager::Start() {
    instance = this;
    InitializeBoosterTimeTracker();
}

void BoosterManager::OnDestroy() {
    // Another manager may have taken the slot since, and it must stay published.
    if (instance == this) instance = nullptr;
}

void BoosterManager::InitializeBoosterTimeTracker() {
    boosterTimeTracker.clear();
    for (const BoosterCooldown& row : boosterMinCooldown) boosterTimeTracker.emplace(row.itemType, BoosterTimes(row.cooldown));
}

void BoosterManager::InitBoosterTimes() {
    // With a cooldown of 20, the box kind is stamped 10 and becomes available once raceTime
    // exceeds 30; another kind is stamped -20 and is available as soon as raceTime is above 0.
    for (auto& [kind, times] : boosterTimeTracker)
        times.SetTimeSinceLastUsed(kind == Item::TypeItem::ItemBooster ? times.Cooldown() * 0.5f : -times.Cooldown());
}

bool BoosterManager::IsAvailable(Item::TypeItem kind) const {
    const auto entry = boosterTimeTracker.find(kind);
    if (entry == boosterTimeTracker.end()) return false;
    const float raceTime = GameController::Instance()->raceTime;
    // The comparison is strict: a kind stamped at 100 with a cooldown of 20 is still refused at
    // 120.
    return raceTime - entry->second.TimeSinceLastUsed() > entry->second.Cooldown();
}

void BoosterManager::Stamp(Item::TypeItem kind, float raceTime) {
    const auto entry = boosterTimeTracker.find(kind);
    if (entry != boosterTimeTracker.end()) entry->second.SetTimeSinceLastUsed(raceTime);
}

// A repeated kind would be dropped silently, since emplace keeps the first row's cooldown. Without
// a row for the box kind, IsAvailable would refuse it for good.
void BoosterManager::CheckLoaded(engine::LoadContext& ctx) const {
    std::set<Item::TypeItem> seen;
    for (std::size_t i = 0; i < boosterMinCooldown.size(); ++i) {
        if (seen.insert(boosterMinCooldown[i].itemType).second) continue;
        ctx.field += ".boosterMinCooldown[" + std::to_string(i) + "].itemType";
        ctx.Fail("the kind " + std::string(Item::TypeItemName(boosterMinCooldown[i].itemType)) +
                 " has a cooldown row already");
    }
    if (seen.count(Item::TypeItem::ItemBooster)) return;
    ctx.field += ".boosterMinCooldown";
    ctx.Fail("the rows need the booster boxes' own kind ItemBooster (30)");
}

BV_REFLECT(BoosterManager, engine::Behaviour, BV_FIELD(BoosterManager, boosterMinCooldown))
