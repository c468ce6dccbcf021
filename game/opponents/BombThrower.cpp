#include "game/opponents/BombThrower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Pull.h"

// Data may bind the drop to an animation's or a button's call by name.
BombThrower::BombThrower() { RegisterMethod("LaunchBomb", [this] { LaunchBomb(); }); }

void BombThrower::Start() { bombsPull = GetComponent<Pull>(); }

void BombThrower::LaunchBomb() {
    if (!bombsPull || !launchPosition) return;
    engine::GameObject* copy = bombsPull->GetAvailableObject();
    if (!copy) return;
    copy->transform()->SetParent(nullptr, true);
    copy->transform()->SetPosition(launchPosition->position());
    copy->SetActive(true);
}

BV_REFLECT(BombThrower, engine::Behaviour, BV_FIELD(BombThrower, launchPosition))
