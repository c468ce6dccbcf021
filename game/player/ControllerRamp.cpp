#include "game/player/Controller.h"

void Controller::UpdateRamp() {}

void Controller::UpdateObstacleFall() {}

void Controller::RampReset() {}
