/*
 * Shows or hides count badges from the values held by GameController, and moves badges and timer
 * bars between slots by swapping their widgets' anchor points. Start records the slots from where
 * the widgets were laid out, and every later placement hands those same shared points back. Slots
 * are therefore told apart by pointer identity, not by coordinates. The badge updates use
 * GameController::Instance() without a null check, so they need a live controller.
 */
#include "game/ui/PowerUpDisplayController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameController.h"

PowerUpDisplayController* PowerUpDisplayController::instance = nullptr;

void PowerUpDisplayController::Awake() { instance = this; }

// The laid-out widgets define the slots: the impulse badge and nitro timer give the top ones, the
// shield badge and booster timer the bottom ones. This has to happen before any placement, or a
// moved widget would be recorded as the slot.
void PowerUpDisplayController::Start() {
    powerUpTopAnchor = SlotOf(powerUpImpulse);
    powerUpBottomAnchor = SlotOf(powerUpShield);
    boosterTimerTopAnchor = SlotOf(nitroTimer);
    boosterTimerBottomAnchor = SlotOf(boosterTimer);
}

void PowerUpDisplayController::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a newer instance that has
    // taken over is kept.
    if (instance == this) instance = nullptr;
}

void PowerUpDisplayController::UpdatePowerUpImpulse() {
    if (GameController::Instance()->raceTapTurbo <= 0)
        DisablePowerUp(powerUpImpulse);
    else
        EnablePowerUpImpulse();
}

void PowerUpDisplayController::UpdatePowerUpShield() {
    if (GameController::Instance()->raceShieldHits <= 0)
        DisablePowerUp(powerUpShield);
    else
        EnablePowerUpShield();
}

void PowerUpDisplayController::EnablePowerUpImpulse() {
    ShowCount(powerUpImpulse, powerUpImpulseAmount, GameController::Instance()->raceTapTurbo);
}

void PowerUpDisplayController::EnablePowerUpShield() {
    // Tests what is on screen, not the charge count, so the impulse badge must already be up to
    // date when this runs.
    const bool underNitro = powerUpImpulse && powerUpImpulse->activeInHierarchy();
    SetPowerUpInPosition(WidgetOf(powerUpShield), underNitro ? powerUpBottomAnchor : powerUpTopAnchor);
    ShowCount(powerUpShield, powerUpShieldAmount, GameController::Instance()->raceShieldHits);
}

void PowerUpDisplayController::DisablePowerUp(engine::GameObject* powerUp) {
    if (powerUp) powerUp->SetActive(false);
}

void PowerUpDisplayController::HighlightPowerUp(engine::GameObject* powerUp) {
    auto* tween = powerUp ? powerUp->GetComponent<engine::TweenScale>() : nullptr;
    if (!tween) return;
    // Enabled and rewound first, so that a tween which has already finished plays again in full.
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
}

void PowerUpDisplayController::ShowCount(engine::GameObject* badge, engine::UILabel* amount, int count) {
    if (!badge) return;
    // Every call replays the pop, even if the count is the same as before.
    badge->SetActive(true);
    HighlightPowerUp(badge);
    if (amount) amount->SetText(std::to_string(count));
}

void PowerUpDisplayController::UpdatePowerUps() {
    // The impulse badge goes first because the shield's slot depends on whether that badge is
    // showing.
    UpdatePowerUpImpulse();
    UpdatePowerUpShield();
}

void PowerUpDisplayController::SetNitroTimerPosition(bool isOtherActive) {
    PlaceTimer(nitroTimer, boosterTimer, isOtherActive);
}

void PowerUpDisplayController::SetBoosterTimerPosition(bool isOtherActive) {
    PlaceTimer(boosterTimer, nitroTimer, isOtherActive);
}

void PowerUpDisplayController::PlaceTimer(engine::GameObject* timer, engine::GameObject* other, bool isOtherActive) {
    const engine::UIWidget* otherWidget = WidgetOf(other);
    // The null test matters: without it, a widget with no top point would match an empty slot.
    // Sharing the recorded point is what proves that the other bar is on top.
    const bool otherOnTop = otherWidget && otherWidget->topAnchor &&
                            otherWidget->topAnchor == boosterTimerTopAnchor.topAnchor;
    // The bottom slot is used only when the other bar is both active and on top. If it is active
    // but at the bottom, or has ended, this timer takes the top.
    SetPowerUpInPosition(WidgetOf(timer), isOtherActive && otherOnTop ? boosterTimerBottomAnchor : boosterTimerTopAnchor);
}

void PowerUpDisplayController::SetPowerUpInPosition(engine::UIWidget* widget, const PowerUpDisplayPosition& position) {
    if (!widget) return;
    widget->topAnchor = position.topAnchor;
    widget->bottomAnchor = position.bottomAnchor;
    // The points were swapped directly on the widget, so it is told to refresh its anchors
    // afterwards.
    widget->UpdateAnchors();
}

engine::UIWidget* PowerUpDisplayController::WidgetOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::UIWidget>() : nullptr;
}

PowerUpDisplayController::PowerUpDisplayPosition PowerUpDisplayController::SlotOf(engine::GameObject* object) {
    const engine::UIWidget* widget = WidgetOf(object);
    // An object without a widget gives an empty slot, whose null points would be passed on to any
    // widget placed there.
    if (!widget) return {};
    return {widget->topAnchor, widget->bottomAnchor};
}

BV_REFLECT(PowerUpDisplayController, engine::Behaviour, BV_FIELD(PowerUpDisplayController, powerUpImpulse),
           BV_FIELD(PowerUpDisplayController, powerUpImpulseAmount), BV_FIELD(PowerUpDisplayController, powerUpShield),
           BV_FIELD(PowerUpDisplayController, powerUpShieldAmount), BV_FIELD(PowerUpDisplayController, nitroTimer),
           BV_FIELD(PowerUpDisplayController, boosterTimer))
