#include "game/player/Controller.h"

#include "engine/core/Time.h"

void Controller::CheckLane() {}

void Controller::MoveForward() {
    UpdateSpeed();
    engine::Transform* car = transform();
    glm::vec3 p = car->position();
    p.z += speedMove * engine::Time::deltaTime();
    car->SetPosition(p);
}

void Controller::Move(float, float, float) {}

void Controller::CheckJump() {}

void Controller::JumpStart() {}

void Controller::JumpEnd() {}

void Controller::Jump() {}

void Controller::JumpSeccond() {}

void Controller::QuickGround() {}

void Controller::CheckSideCollision() {}

bool Controller::IsSideCollision() const { return sideHit; }

engine::Transform* Controller::CheckFrontObstacle(const glm::vec3&, float, float) { return nullptr; }

bool Controller::FrontObstacleCondition(const glm::vec3&, const glm::vec3&, const glm::vec3&, ObstacleType*) {
    return false;
}

bool Controller::IsTutorialObstacleNear() { return false; }

bool Controller::IsTutorialObstacleNearCondition(const glm::vec3&, const glm::vec3&, Item*) { return false; }

Item* Controller::ObstacleInsideBounds() { return nullptr; }
