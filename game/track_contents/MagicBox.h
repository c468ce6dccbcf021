#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// The magic box, a reward box opened at the end of the race: rare (its odds, at most one per
// minimum time, none once one was taken in the race) except in the tutorial, which always
// shows it.
class MagicBox : public CollectableType {
    BV_COMPONENT(MagicBox)
public:
    void SetItemType() override;
    // Replaces the common effect: no score bonus, no timer bar.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void HitMagicBox();
    // No box taken in this race and the minimum time passed since the last one shown.
    static bool CanSpawnMagicBox();

    void Start() override;
};
