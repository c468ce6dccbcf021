#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

// The shield pickup: a temporary shield of `duration` seconds. It appears only in the tutorial.
class Shield : public CollectableType {
    BV_COMPONENT(Shield)
public:
    void SetItemType() override;
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void Start() override;
};
