#include "game/player/Controller.h"

void Controller::PerformImpulse() {}

void Controller::CancelShield() {}

void Controller::DecreaseShieldHits() {}

void Controller::ResetShields() {}

void Controller::ResetCoinMultiply() {}

void Controller::ResetBillMultiply() {}

bool Controller::IsShieldActive() const { return isShield; }
