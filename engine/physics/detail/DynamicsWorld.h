#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Bullet's world, except that a step refreshes the bounds of the simulated bodies only:
// colliders standing on their own have theirs refreshed by the system when they move or
// change shape, so the thousands that stand still cost nothing per step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

}  // namespace engine::detail
