/*
 * Polls the GUI's panels on each physics step and switches the blur to match, so a manual
 * EnableBlur or DisableBlur lasts only until the next step. Without a blur component every call
 * does nothing.
 */
#include "game/ui/BlurController.h"

#include "engine/render/BlurEffect.h"
#include "game/ui/GUIController.h"

void BlurController::Start() {
    blur = GetComponent<engine::BlurEffect>();
    DisableBlur();
}

void BlurController::FixedUpdate() { SetBlurEnabledIf(BlurRequiringPanelOpen()); }

bool BlurController::BlurRequiringPanelOpen() {
    const GUIController* gui = GUIController::Instance();
    // With no GUI no panel can be open, so the blur goes off.
    if (!gui) return false;
    return gui->IsPanelOptions() || gui->IsPanelSaveMe() || gui->IsPanelNews() || gui->IsPanelDialog() ||
           gui->IsPanelInfoMission() || gui->IsPanelInfoRecord() || gui->IsPanelConsumibles() || gui->IsPanelPause();
}

void BlurController::EnableBlur() {
    if (blur) blur->SetEnabled(true);
}

void BlurController::DisableBlur() {
    if (blur) blur->SetEnabled(false);
}

bool BlurController::IsBlurEnabled() const { return blur && blur->enabled(); }

void BlurController::SetBlurEnabledIf(bool enabled) {
    if (blur && blur->enabled() != enabled) blur->SetEnabled(enabled);
}

BV_REFLECT(BlurController, engine::Behaviour)
