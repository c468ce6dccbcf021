#include "game/track_contents/ObstacleContact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/opponents/ControllerEnemyRandom.h"

bool ObstacleContact::StopsMovers(Item::TypeItem kind) {
    using K = Item::TypeItem;
    switch (kind) {
        case K::Obstacle:
        case K::Moving_Obstacle:
        case K::Obstacle_Barricade:
        case K::Cross_Moving_Obstacle:
        case K::Vertical_Obstacle:
        case K::TunnelWall: return true;
        default: return false;
    }
}

Item* ObstacleContact::TaggedItem(engine::GameObject& object) {
    return object.CompareTag("Item") ? object.GetComponent<Item>() : nullptr;
}

bool ObstacleContact::IsCrashingCar(const engine::Collider& other) {
    const engine::GameObject& object = *other.gameObject();
    const bool car = object.CompareTag("Player") ||
                     (object.CompareTag("Enemy") && object.GetComponent<ControllerEnemyRandom>() != nullptr);
    const engine::Rigidbody* body = other.attachedRigidbody();
    return car && body && !body->isKinematic;
}
