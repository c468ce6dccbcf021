/*
 * Filters in two stages during a Bullet contact test. The broadphase stage rejects standalone
 * colliders early but lets every body through, because its children can differ in layer and
 * trigger flag. The contact stage then resolves the exact child and filters that.
 */
#include "engine/physics/detail/OverlapCollector.h"

#include <algorithm>

#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {

OverlapCollector::OverlapCollector(const btCollisionObject& query, QueryFilter filter) : query_(query), filter_(filter) {}

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (ColliderRecord* c = AsCollider(object)) return filter_.Accepts(c->collider);
    return AsBody(object) != nullptr;
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                                           const btCollisionObjectWrapper* b, int, int indexB) {
    // A positive distance means the shapes are near but still apart; exactly zero counts as
    // touching.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may pass the query object on either side, so the hit is whichever side is not the
    // query.
    const bool queryIsA = a->getCollisionObject() == &query_;
    Collider* hit = queryIsA ? ColliderAt(b->getCollisionObject(), indexB) : ColliderAt(a->getCollisionObject(), indexA);
    if (hit && filter_.Accepts(*hit) && std::find(colliders.begin(), colliders.end(), hit) == colliders.end())
        colliders.push_back(hit);
    return 0.0f;
}

}  // namespace engine::detail
