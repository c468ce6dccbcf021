#include "game/player/Controller.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"

engine::Task Controller::Dead() { co_return; }

engine::Task Controller::MoveBack() { co_return; }

engine::Task Controller::Flashing() { co_return; }

void Controller::UpdateDeadShadow() {}

void Controller::EnablePhysics() {
    if (PhysicsEnabled()) return;
    if (engine::BoxCollider* trigger = GetBoxCollider()) trigger->isTrigger = false;
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->useGravity = true;
        body->isKinematic = false;
    }
}

void Controller::DisablePhysics() {
    if (!PhysicsEnabled()) return;
    if (engine::BoxCollider* trigger = GetBoxCollider()) trigger->isTrigger = true;
    auto* body = GetComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
}

bool Controller::PhysicsEnabled() const {
    const auto* body = GetComponent<engine::Rigidbody>();
    return body && !body->isKinematic;
}

void Controller::StopItems() {}

void Controller::Reset() {
    const GameController* run = GameController::Instance();
    transform()->SetPosition({run->posStartSaveMe.x, 0.1f, run->posStartSaveMe.z});
    isJump = false;
    isMultiply = false;
    positionStand = Position::Middle;
    animationSpeed = 1.0f;
    EndFullMultiply();
    StopAllCoroutines();
    TurnHeadLightsOn();
}
