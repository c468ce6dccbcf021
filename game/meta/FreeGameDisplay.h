#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

// Shows the free-game button 3 s after the start when the device is online. There is no
// retry: offline at that moment, it stays hidden until the scene loads again.
class FreeGameDisplay : public engine::Behaviour {
    BV_COMPONENT(FreeGameDisplay)
public:
    engine::GameObject* bttFreeGame = nullptr;

    void Awake() override;
    void Start() override;
    engine::Task WaitingForPromo();
};
