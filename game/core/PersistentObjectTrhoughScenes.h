#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Carried by the loading scene's objects that the game scene goes on using (the track
// generator and its pools), so the scene change does not take them away.
class PersistentObjectTrhoughScenes : public engine::Behaviour {
    BV_COMPONENT(PersistentObjectTrhoughScenes)
public:
    void Start() override;
};
