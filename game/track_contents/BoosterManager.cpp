#include "game/track_contents/BoosterManager.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

// {"itemType": 30, "cooldown": 20}
template <>
struct FieldCodec<BoosterManager::BoosterCooldown> {
    static void Read(const nlohmann::json& j, BoosterManager::BoosterCooldown& out, LoadContext& ctx) {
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
    if (instance == this) instance = nullptr;
}

void BoosterManager::InitializeBoosterTimeTracker() {
    boosterTimeTracker.clear();
    for (const BoosterCooldown& row : boosterMinCooldown) boosterTimeTracker.emplace(row.itemType, BoosterTimes(row.cooldown));
}

void BoosterManager::InitBoosterTimes() {
    for (auto& [kind, times] : boosterTimeTracker)
        times.SetTimeSinceLastUsed(kind == Item::TypeItem::ItemBooster ? times.Cooldown() * 0.5f : -times.Cooldown());
}

BV_REFLECT(BoosterManager, engine::Behaviour, BV_FIELD(BoosterManager, boosterMinCooldown))
