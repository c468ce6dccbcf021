/*
 * Hides the target objects on enabling, then checks each physics step until the player is near
 * enough and shows them once; `enabled` records that and is cleared only by OnEnable.
 */
#include "game/track_contents/EnableWhenPlayerIsNear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

void EnableWhenPlayerIsNear::OnEnable() {
    enabled = false;
    enableObjectsIf(false);
}

void EnableWhenPlayerIsNear::FixedUpdate() {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player || enabled) return;
    const float z = transform()->position().z, playerZ = player->transform()->position().z;
    // With this object at z 100 and a distance of 30, it fires for a player z from 70 up to, but
    // not including, 100.
    if (z <= playerZ + distanceToPlayerForThrowing && z > playerZ) {
        enabled = true;
        enableObjectsIf(true);
    }
}

void EnableWhenPlayerIsNear::enableObjectsIf(bool condition) {
    for (engine::GameObject* target : targetObjects)
        if (target) target->SetActive(condition);
}

BV_REFLECT(EnableWhenPlayerIsNear, engine::Behaviour, BV_FIELD(EnableWhenPlayerIsNear, distanceToPlayerForThrowing),
           BV_FIELD(EnableWhenPlayerIsNear, targetObjects))
