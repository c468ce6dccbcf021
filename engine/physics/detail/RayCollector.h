#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/render/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/QueryFilter.h"

namespace engine::detail {

// Gathers ray hits on the colliders a filter accepts: the closest one, or all of them.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    enum class Keep { Closest, All };
    RayCollector(const Ray& ray, float length, QueryFilter filter, Keep keep);

    btVector3 from() const;
    btVector3 to() const;
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    // Keep::All: every accepted hit, closest first.
    std::vector<RaycastHit> hits;
    // Keep::Closest: the nearest accepted hit, held without a heap list so a single ray
    // costs no allocation.
    bool found() const { return found_; }
    const RaycastHit& closest() const { return closest_; }

private:
    RaycastHit closest_;
    bool found_ = false;
    Ray ray_;
    float length_;
    QueryFilter filter_;
    Keep keep_;
};

}  // namespace engine::detail
