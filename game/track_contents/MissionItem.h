#pragma once

#include <string>

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// A symbol of the daily mission; `itemEffectValue` is its number, whose decimal text is the
// symbol's name in the mission. Shown only while the mission runs, holds the symbol still to
// collect, and the minimum time has passed since the last symbol shown.
class MissionItem : public CollectableType {
    BV_COMPONENT(MissionItem)
public:
    void SetItemType() override;
    // Replaces the common effect: no score bonus, no timer bar.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void HitMissionSymbol();
    // Without a daily mission in the scene no symbol is shown.
    bool CanSpawnMissionItem() const;

    void Start() override;

private:
    std::string Symbol() const { return std::to_string(itemEffectValue); }
};
