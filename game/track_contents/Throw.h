#pragma once

#include <glm/glm.hpp>

#include "engine/data/Reflect.h"
#include "game/track_contents/ObstacleType.h"

// A harmless object in a lane (a bin): any car or moving obstacle that touches it knocks it
// away as a flying copy. Not on the active-obstacle list: the cars do not steer round it.
// Its template carries a rigid body, which the physics throw flies.
class Throw : public ObstacleType {
    BV_COMPONENT(Throw)
public:
    void SetItemType() override;
    // Knocks it away unless it was knocked less than a second ago; nothing else, whatever the car.
    void ItemGet(Controller* controller) override;

    // Knocked by `controller` (none: by a moving or crossing obstacle). The knock sounds when the
    // player's car did it, or when the object was within hearing of the player's car.
    void ThrowItem(const glm::vec3& hitDirection, Controller* controller);
    // By physics when no car knocked it or a police car closing in on the player did, else on
    // the scripted arc; only the sideways part of `hitDir` counts.
    void MoveItem(glm::vec3 hitDir, Controller* controller);

    void Start() override;
    void CheckLoaded(engine::LoadContext& ctx) const;
};
