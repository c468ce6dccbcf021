#pragma once

#include "game/core/Item.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// What the trigger of a moving or crossing obstacle makes of a collider that enters it. Both
// kinds stop for the same obstacles and for cars in crash physics and knock thrown objects away;
// which of these a collider reaches is each kind's own rule.
class ObstacleType;

class ObstacleContact {
public:
    // The kinds that stop a moving or crossing obstacle on contact; no kind above 20 counts.
    static bool StopsMovers(Item::TypeItem kind);
    // The item of an object tagged "Item", else null.
    static Item* TaggedItem(engine::GameObject& object);
    // A car whose crash physics are on: tagged "Player", or "Enemy" and carrying a random police
    // car, with a body that is not kinematic. A collider without a body counts as kinematic.
    static bool IsCrashingCar(const engine::Collider& other);
    // Knocks a thrown object (a Throw) away from `mover` by physics, as no car knocks it, unless
    // `mover` itself was thrown within the last second.
    static void KnockThrow(const ObstacleType& mover, Item& thrown);
};
