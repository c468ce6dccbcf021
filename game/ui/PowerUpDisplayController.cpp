#include "game/ui/PowerUpDisplayController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameController.h"

PowerUpDisplayController* PowerUpDisplayController::instance = nullptr;

void PowerUpDisplayController::Awake() { instance = this; }

void PowerUpDisplayController::Start() {
    powerUpTopAnchor = SlotOf(powerUpImpulse);
    powerUpBottomAnchor = SlotOf(powerUpShield);
    boosterTimerTopAnchor = SlotOf(nitroTimer);
    boosterTimerBottomAnchor = SlotOf(boosterTimer);
}

void PowerUpDisplayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PowerUpDisplayController::UpdatePowerUpImpulse() {
    ShowBadge(powerUpImpulse, GameController::Instance()->raceTapTurbo, "nitro");
}

void PowerUpDisplayController::UpdatePowerUpShield() {
    const int hits = GameController::Instance()->raceShieldHits;
    if (hits > 0) {
        const bool underNitro = powerUpImpulse && powerUpImpulse->activeInHierarchy();
        SetPowerUpInPosition(WidgetOf(powerUpShield), underNitro ? powerUpBottomAnchor : powerUpTopAnchor);
    }
    ShowBadge(powerUpShield, hits, "shield");
}

void PowerUpDisplayController::UpdatePowerUps() {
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
    const bool otherOnTop = otherWidget && otherWidget->topAnchor &&
                            otherWidget->topAnchor == boosterTimerTopAnchor.topAnchor;
    SetPowerUpInPosition(WidgetOf(timer), isOtherActive && otherOnTop ? boosterTimerBottomAnchor : boosterTimerTopAnchor);
}

void PowerUpDisplayController::SetPowerUpInPosition(engine::UIWidget* widget, const PowerUpDisplayPosition& position) {
    if (!widget) return;
    widget->topAnchor = position.topAnchor;
    widget->bottomAnchor = position.bottomAnchor;
    widget->UpdateAnchors();
}

engine::UIWidget* PowerUpDisplayController::WidgetOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::UIWidget>() : nullptr;
}

PowerUpDisplayController::PowerUpDisplayPosition PowerUpDisplayController::SlotOf(engine::GameObject* object) {
    const engine::UIWidget* widget = WidgetOf(object);
    if (!widget) return {};
    return {widget->topAnchor, widget->bottomAnchor};
}

void PowerUpDisplayController::ShowBadge(engine::GameObject* badge, int count, const char* what) {
    if (badge) badge->SetActive(count > 0);
    if (count > 0) engine::Log::Debug("PowerUpDisplayController: {} badge shows {}", what, count);
}

BV_REFLECT(PowerUpDisplayController, engine::Behaviour, BV_FIELD(PowerUpDisplayController, powerUpImpulse),
           BV_FIELD(PowerUpDisplayController, powerUpShield), BV_FIELD(PowerUpDisplayController, nitroTimer),
           BV_FIELD(PowerUpDisplayController, boosterTimer))
