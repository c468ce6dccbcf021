#include <algorithm>

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/PowerUpDisplayController.h"

namespace {

void ShowShieldHits() {
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUpShield();
}

}  // namespace

// The sprint itself comes with the power-ups; the double tap and the Q key already land here.
void Controller::PerformImpulse() {}

// The shield effect goes off with the vehicle effects, which join later.
void Controller::CancelShield() { isShield = false; }

void Controller::DecreaseShieldHits() {
    GameController* run = GameController::Instance();
    if (isShield && shieldTime > 0.0f) {
        // The temporary shield takes the hit; its countdown ends it at its next step.
        shieldTime = 0.0f;
        boosterTime = 0.0f;
    } else {
        // Never below none: a hit with no bought hit left has none to spend.
        run->raceShieldHits = std::max(0, run->raceShieldHits - 1);
        ShowShieldHits();
    }
    if (run->raceShieldHits <= 0) CancelShield();
}

void Controller::ResetShields() {
    GameController::Instance()->raceShieldHits = 0;
    ShowShieldHits();
}

void Controller::ResetCoinMultiply() {
    isCoinMultiply = false;
    GameController::Instance()->coinMultiplyValue = 1;
    OnCoinMultiplierFinish.Raise();
}

void Controller::ResetBillMultiply() {
    isBillMultiply = false;
    GameController* run = GameController::Instance();
    run->billOdds = 50.0f;
    run->billMultiplyValue = 1;
}

bool Controller::IsShieldActive() const { return isShield; }
