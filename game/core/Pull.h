#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"

class PullObject;

// A small pool of copies of one template, for objects spawned often during a race that
// go away by themselves once left behind or out of sight (the bosses' bombs). A copy is
// available exactly while its object is inactive; all copies are switched off when a
// race starts, at a save-me and when a race ends.
class Pull : public engine::Behaviour {
    BV_COMPONENT(Pull)
public:
    engine::PrefabRef template_;  // "template" in data
    int pullInitialSize = 0;
    std::vector<PullObject*> pull;  // every copy, in order of creation; only grows

    // The earliest inactive copy, or a new one when all are in use. The caller places and
    // activates it.
    engine::GameObject* GetAvailableObject();
    void OnPullObjectBecameInvisible(PullObject* pullObject);
    void disabllePullObjects();

    void Start() override;
    void OnDestroy() override;

private:
    PullObject* MakeCopy();
};
