/*
 * Drives one scale tween from press events, and plays it in reverse whenever the object is
 * enabled.
 */
#include "game/ui/HelpboxController.h"

#include "engine/ui/TweenScale.h"

void HelpboxController::OnEnable() {
    if (helpBox) helpBox->PlayReverse();
}

void HelpboxController::OnPress(bool isDown) {
    if (helpBox) helpBox->Play(isDown);
}

BV_REFLECT(HelpboxController, engine::Behaviour, BV_FIELD(HelpboxController, helpBox))
