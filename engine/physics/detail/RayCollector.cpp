/*
 * Turns the callbacks of a Bullet ray test into engine hits. The caller passes this object's own
 * end points to the test, so hit fractions scale back to distances by the same length. Each hit is
 * resolved to a collider and filtered before it can shorten the ray, so a rejected collider never
 * hides one behind it.
 */
#include "engine/physics/detail/RayCollector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {

RayCollector::RayCollector(const Ray& ray, float length, QueryFilter filter, Keep keep)
    : ray_(ray), length_(length), filter_(filter), keep_(keep) {}

btVector3 RayCollector::from() const { return ToBullet(ray_.origin); }
btVector3 RayCollector::to() const { return ToBullet(ray_.GetPoint(length_)); }

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A compound's children are judged one by one as they are hit.
    if (ColliderRecord* c = AsCollider(object)) return filter_.Accepts(c->collider);
    return AsBody(object) != nullptr;
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // For compound shapes Bullet stores the child index in the triangle index field. Without shape
    // info, -1 still resolves a standalone collider.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderAt(r.m_collisionObject, child);
    if (!collider || !filter_.Accepts(*collider)) return m_closestHitFraction;
    if (keep_ == Keep::Closest && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;

    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    // A fraction of 0.25 on a ray of length 40 gives a distance of 10.
    hit.distance = r.m_hitFraction * length_;
    hit.point = ray_.GetPoint(hit.distance);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.collider = collider;

    m_collisionObject = r.m_collisionObject;
    if (keep_ == Keep::Closest) {
        // Returning the smaller fraction lets Bullet skip anything farther. When all hits are kept
        // it stays unchanged, so farther objects are still tested.
        m_closestHitFraction = r.m_hitFraction;
        closest_ = hit;
        found_ = true;
    } else {
        // Inserting after equal distances keeps ties in the order they arrived.
        auto at = std::upper_bound(hits.begin(), hits.end(), hit.distance,
                                   [](float d, const RaycastHit& h) { return d < h.distance; });
        hits.insert(at, hit);
    }
    return m_closestHitFraction;
}

}  // namespace engine::detail
