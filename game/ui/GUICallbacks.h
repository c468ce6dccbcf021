#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The click handlers the interface's buttons are bound to. Grown so far: the play button as
// the tutorial's first run presses it, and the two save-me answers the shop continues with
// (logged until the save-me payment is built).
class GUICallbacks : public engine::Behaviour {
    BV_COMPONENT(GUICallbacks)
public:
    static GUICallbacks* instance;
    static GUICallbacks* Instance() { return instance; }

    GUICallbacks();

    void OnClickPlay();
    void OnGPSaveMeVideoComplete();
    void OnClickGPSaveMe();

    void Awake() override;
    void OnDestroy() override;
};
