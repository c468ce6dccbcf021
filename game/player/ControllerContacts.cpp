#include "game/player/Controller.h"

void Controller::GetItem(Item*) {}

void Controller::EnemyHit(engine::Transform*) {}

void Controller::OnTriggerEnter(engine::Collider*) {}

void Controller::OnTriggerStay(engine::Collider*) {}

void Controller::OnTriggerExit(engine::Collider*) {}

void Controller::AddEnemyScoreAndCoins(float, int, ControllerEnemyRandom*) {}
