#pragma once

#include <vector>

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

namespace engine {
class LoadContext;
}

// The booster box: a crate whose child pickups it fills. Each placement shows at most one of
// them, drawn by the rows' weights, at most once per the box kind's cooldown and per the
// drawn kind's own (BoosterManager). Touching the crate itself does nothing; the pickup shown
// inside is what the car takes, and parking that pickup parks the whole box (Item::HideObj).
class Booster : public CollectableType {
    BV_COMPONENT(Booster)
public:
    // A row: a pickup placed as a direct child of the box, and its weight in percent.
    struct TypeProbability {
        BV_STRUCT(TypeProbability)
        Item* item = nullptr;
        float probability = 0.0f;
    };

    float appearanceProbability = 0.0f;
    std::vector<TypeProbability> boosterTypeProbabilities;

    void ItemGet(Controller* controller) override;
    // Replaces the pickup base's: switches no renderer, shows the box only when it fills it.
    void Enable() override;

    void DisableAllObjects();
    // The box's own kind is no longer cooling down.
    bool CheckTime() const;
    bool CheckProbability() const;
    void SelectBooster();
    bool CheckBoosterAvailability(const Item* item) const;
    void SetBooster(Item* item);
    void SetNewTimes(const Item* item);

    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    // Some row a draw in [1, 100] can land on names a kind that is available: without one,
    // the redraws of SelectBooster would never end.
    bool AnyReachableRowAvailable() const;
    // The row a draw lands on: the first whose running sum of weights reaches it; none
    // beyond the last.
    const TypeProbability* RowAt(float draw) const;
};
