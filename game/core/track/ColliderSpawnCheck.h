#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The spawn checker on the road ahead: it notes when the player's car has reached it,
// and the generator then recycles the oldest floor to the front of the road and moves
// the checker one floor on.
class ColliderSpawnCheck : public engine::Behaviour {
    BV_COMPONENT(ColliderSpawnCheck)
public:
    static ColliderSpawnCheck* instance;
    static ColliderSpawnCheck* Instance() { return instance; }

    bool isCollision = false;                 // cleared by the generator
    engine::GameObject* headParent = nullptr;  // the root the generator moves
    float nextPos = 0.0f;                      // z of headParent after the last move
    engine::Handle<engine::GameObject> player;  // the vehicle may be replaced in the shop

    void SetPlayer(engine::GameObject* car) { player = car; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
