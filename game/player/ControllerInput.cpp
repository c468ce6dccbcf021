#include "game/player/Controller.h"

void Controller::KeyInput() {}

void Controller::TouchInput() {}

bool Controller::TouchBegan() const { return false; }

bool Controller::FingerChanged() const { return false; }

bool Controller::TouchEnded() const { return false; }

bool Controller::Touching() const { return false; }

void Controller::ResetTap() {}

void Controller::EnableInput() {}

void Controller::BlockInput() {}

void Controller::SendInput() {}

void Controller::RemoveInput() {}
