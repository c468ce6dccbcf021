#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Decides which pairs of collision objects Bullet examines at all: solid pairs only where a
// dynamic body can respond, trigger pairs only where a rigid body takes part, each passed
// through the layer contact matrix. Colliders are re-added when anything it reads changes.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    static bool NeedsPair(const btCollisionObject* a, const btCollisionObject* b);
};

}  // namespace engine::detail
