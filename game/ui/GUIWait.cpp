/*
 * Shows and hides a wait panel, switches camera blur along with it, and steps a clock sprite on
 * each Update while the panel is active in the hierarchy. Between frames the clock's state lives
 * in clockT and in the sprite's own invert flag, which gives the direction of travel.
 */
#include "game/ui/GUIWait.h"

#include "engine/data/LoadContext.h"
#include "engine/render/BlurEffect.h"
#include "engine/ui/UISprite.h"

GUIWait::GUIWait() {
    RegisterMethod("OpenPanelWait", [this] { OpenPanelWait(); });
    RegisterMethod("ClosePanelWait", [this] { ClosePanelWait(); });
}

void GUIWait::Start() {
    blurGUI = engine::BlurEffect::Under(cameraGUI);
    blurGUI3D = engine::BlurEffect::Under(cameraGUI3D);
}

void GUIWait::Update() {
    // A panel that is on but sits under an inactive parent does not count as waiting, so it is
    // switched off here and will not return with its parent.
    if (IsPanelWait())
        ClockStep();
    else if (panelWait)
        panelWait->SetActive(false);
}

void GUIWait::ClockStep() {
    if (!clock) return;
    // The fill is drawn before clockT moves. With 3 and 0.025 one pass takes about 120 frames.
    clock->SetFillAmount(clockT / clockDuration);
    if (clock->invert()) {
        clockT += clockDelta;
        if (clockT > clockDuration) {
            // Turns round one step inside the end: 3.025 passes 3, so the next fill starts from
            // 2.975.
            clockT = clockDuration - clockDelta;
            clock->SetInvert(false);
        }
    } else {
        clockT -= clockDelta;
        if (clockT < 0.0f) {
            clockT = clockDelta;
            clock->SetInvert(true);
        }
    }
}

void GUIWait::OpenPanelWait() {
    if (panelWait) panelWait->SetActive(true);
    if (blurGUI) blurGUI->SetEnabled(true);
    clockT = clockDuration;
    if (clock) {
        clock->SetFillAmount(1.0f);
        clock->SetInvert(false);
    }
}

void GUIWait::ClosePanelWait() {
    if (panelWait) panelWait->SetActive(false);
    if (blurGUI) blurGUI->SetEnabled(false);
    // Closing clears the 3D blur as well, although OpenPanelWait turns on only the 2D one.
    if (blurGUI3D) blurGUI3D->SetEnabled(false);
}

bool GUIWait::IsPanelWait() const { return panelWait && panelWait->activeInHierarchy(); }

// Shows the panel without touching the blur or the clock, which carries on from where it stood.
void GUIWait::Enable() {
    if (panelWait) panelWait->SetActive(true);
}

void GUIWait::Disable() {
    if (panelWait) panelWait->SetActive(false);
}

void GUIWait::CheckLoaded(engine::LoadContext& ctx) const {
    // The duration is a divisor in ClockStep, and a step within it keeps both turning points
    // between zero and the duration.
    if (clockDuration <= 0.0f || clockDelta <= 0.0f || clockDelta > clockDuration) {
        ctx.field += ".clockDelta";
        ctx.Fail("the clock needs a positive step no longer than its positive duration");
    }
}

BV_REFLECT(GUIWait, engine::Behaviour, BV_FIELD(GUIWait, cameraGUI), BV_FIELD(GUIWait, cameraGUI3D),
           BV_FIELD(GUIWait, panelWait), BV_FIELD(GUIWait, clock), BV_FIELD(GUIWait, clockDuration),
           BV_FIELD(GUIWait, clockDelta))
