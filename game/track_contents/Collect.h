#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// A theme collectable of the weekly collect mission: rare (its odds, at most one per minimum
// time), and shown only while a collect mission is current and not yet gathered.
class Collect : public CollectableType {
    BV_COMPONENT(Collect)
public:
    void SetItemType() override;
    // Replaces the common effect: no score bonus, no timer bar.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void HitCollect();

    void Start() override;

private:
    // Without a collect mission in the scene, or with none current, nothing is to gather.
    static bool MissionWantsMore();
};
