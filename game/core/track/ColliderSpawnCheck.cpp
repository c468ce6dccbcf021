/*
 * Latches isCollision once the player's z reaches this object's own, and keeps the last woken
 * checker in `instance` until its destruction.
 */
#include "game/core/track/ColliderSpawnCheck.h"

ColliderSpawnCheck* ColliderSpawnCheck::instance = nullptr;

void ColliderSpawnCheck::Awake() { instance = this; }

void ColliderSpawnCheck::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ColliderSpawnCheck::Update() {
    if (player && player->transform()->position().z >= transform()->position().z) isCollision = true;
}

BV_REFLECT(ColliderSpawnCheck, engine::Behaviour)
