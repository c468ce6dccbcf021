/*
 * Holds the stateless contact rules that moving and crossing obstacles share. A caller sorts a
 * collider with the item and car tests, then either stops or passes a thrown item to KnockThrow,
 * which launches it directly away from the mover.
 */
#include "game/track_contents/ObstacleContact.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/Throw.h"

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

// The tag "Enemy" is not enough by itself: the object must also have a ControllerEnemyRandom, so
// other enemy cars do not count.
bool ObstacleContact::IsCrashingCar(const engine::Collider& other) {
    const engine::GameObject& object = *other.gameObject();
    const bool car = object.CompareTag("Player") ||
                     (object.CompareTag("Enemy") && object.GetComponent<ControllerEnemyRandom>() != nullptr);
    const engine::Rigidbody* body = other.attachedRigidbody();
    return car && body && !body->isKinematic;
}

void ObstacleContact::KnockThrow(const ObstacleType& mover, Item& thrown) {
    // ThrowClon stamps throwTime, so a mover thrown at 5.0 s knocks nothing until after 6.0 s.
    if (!(engine::Time::time() - mover.throwTime > 1.0f)) return;
    auto* bin = dynamic_cast<Throw*>(&thrown);
    if (!bin) return;
    const glm::vec3 away = thrown.transform()->position() - mover.transform()->position();
    const float length = glm::length(away);
    // Coinciding positions give a zero direction instead of a division by zero.
    bin->ThrowItem(length > 0.0f ? away / length : glm::vec3(0.0f), nullptr);
}
