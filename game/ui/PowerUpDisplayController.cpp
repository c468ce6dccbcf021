#include "game/ui/PowerUpDisplayController.h"

#include "engine/core/Log.h"
#include "game/core/GameController.h"

PowerUpDisplayController* PowerUpDisplayController::instance = nullptr;

void PowerUpDisplayController::Awake() { instance = this; }

void PowerUpDisplayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PowerUpDisplayController::UpdatePowerUpImpulse() {
    ShowBadge(powerUpImpulse, GameController::Instance()->raceTapTurbo, "nitro");
}

void PowerUpDisplayController::UpdatePowerUpShield() {
    ShowBadge(powerUpShield, GameController::Instance()->raceShieldHits, "shield");
}

void PowerUpDisplayController::UpdatePowerUps() {
    UpdatePowerUpImpulse();
    UpdatePowerUpShield();
}

void PowerUpDisplayController::ShowBadge(engine::GameObject* badge, int count, const char* what) {
    if (badge) badge->SetActive(count > 0);
    if (count > 0) engine::Log::Debug("PowerUpDisplayController: {} badge shows {}", what, count);
}

BV_REFLECT(PowerUpDisplayController, engine::Behaviour, BV_FIELD(PowerUpDisplayController, powerUpImpulse),
           BV_FIELD(PowerUpDisplayController, powerUpShield))
