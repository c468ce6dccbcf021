#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class BlurEffect;
class UISprite;
}

// The wait panel shown while the store works: a clock face whose fill empties over
// clockDuration / clockDelta frames, then refills from the other side, and so on while the
// panel is shown. The clock advances per frame, not per second.
class GUIWait : public engine::Behaviour {
    BV_COMPONENT(GUIWait)
public:
    engine::GameObject* cameraGUI = nullptr;
    engine::GameObject* cameraGUI3D = nullptr;
    engine::GameObject* panelWait = nullptr;
    engine::UISprite* clock = nullptr;
    engine::BlurEffect* blurGUI = nullptr;
    engine::BlurEffect* blurGUI3D = nullptr;
    float clockDuration = 3.0f;
    float clockT = 0.0f;
    float clockDelta = 0.025f;

    GUIWait();

    // Full clock, the 2D GUI blurred.
    void OpenPanelWait();
    void ClosePanelWait();
    bool IsPanelWait() const;
    void Enable();
    void Disable();

    void Start() override;
    void Update() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void ClockStep();
};
