/*
 * Copies the GUI's record flag to the target's active state, then clears the flag even when no
 * target is set.
 */
#include "game/meta/ShowOnNewHighScore.h"

#include "engine/core/GameObject.h"
#include "game/ui/GUIController.h"

void ShowOnNewHighScore::OnEnable() {
    GUIController* gui = GUIController::Instance();
    if (!gui) return;
    if (target) target->SetActive(gui->ShowRecordLabel());
    gui->SetShowRecordLabel(false);
}

BV_REFLECT(ShowOnNewHighScore, engine::Behaviour, BV_FIELD(ShowOnNewHighScore, target))
