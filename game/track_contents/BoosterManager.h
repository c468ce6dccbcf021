#pragma once

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/Item.h"

namespace engine {
class LoadContext;
}

// The cooldowns of the booster boxes, by pickup kind. A kind is cooling down while
// raceTime - timeSinceLastUsed <= cooldown.
class BoosterManager : public engine::Behaviour {
    BV_COMPONENT(BoosterManager)
public:
    // An editor row: the cooldown of one kind, in seconds of race time.
    struct BoosterCooldown {
        Item::TypeItem itemType = Item::TypeItem::Null;
        float cooldown = 0.0f;
    };

    class BoosterTimes {
    public:
        explicit BoosterTimes(float cooldownSeconds) : cooldown(cooldownSeconds) {}
        float Cooldown() const { return cooldown; }
        // Despite the name: the race-clock time at which the kind was last shown.
        float TimeSinceLastUsed() const { return timeSinceLastUsed; }
        void SetTimeSinceLastUsed(float value) { timeSinceLastUsed = value; }

        float cooldown;
        float timeSinceLastUsed = 0.0f;
    };

    static BoosterManager* instance;
    static BoosterManager* Instance() { return instance; }

    std::vector<BoosterCooldown> boosterMinCooldown;
    std::map<Item::TypeItem, BoosterTimes> boosterTimeTracker;

    const std::map<Item::TypeItem, BoosterTimes>& BoosterTimeTracker() const { return boosterTimeTracker; }
    // At every race start: the box kind may be shown after half its cooldown, every
    // other kind at once.
    void InitBoosterTimes();
    // The kind has an entry and is not cooling down at the race clock's time. A kind without
    // an entry counts as cooling down for ever.
    bool IsAvailable(Item::TypeItem kind) const;
    // The kind was shown at `raceTime`; a kind without an entry keeps none.
    void Stamp(Item::TypeItem kind, float raceTime);

    void Start() override;
    void OnDestroy() override;
    // Each kind at most once, and the boxes' own kind among them: the boxes look it up directly.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void InitializeBoosterTimeTracker();
};
