/*
 * Declares a Bullet contact callback that is constructed for one query object, handed to a contact
 * test and then read through its public result list. Results accumulate, so a fresh query needs a
 * fresh collector or a cleared list.
 */
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/QueryFilter.h"

namespace engine {
class Collider;
}

namespace engine::detail {

// Gathers the accepted colliders that a query object penetrates, each once.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& query, QueryFilter filter);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB) override;

    std::vector<Collider*> colliders;

private:
    // Held by reference and compared by address, so the query object must outlive the collector.
    const btCollisionObject& query_;
    QueryFilter filter_;
};

}  // namespace engine::detail
