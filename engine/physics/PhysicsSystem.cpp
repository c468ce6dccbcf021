#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectLookup.h"
#include "engine/physics/detail/OverlapCollector.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/RayCollector.h"
#include "engine/physics/detail/TriggerTracker.h"

namespace engine {

namespace {
// An unbounded ray is cut here: Bullet reports hits as a fraction of the ray, in floats.
constexpr float kMaxRayLength = 1e5f;

Ray Unit(const Ray& r) { return {r.origin, glm::normalize(r.direction)}; }

template <class R> void SwapRemove(std::vector<std::unique_ptr<R>>& list, R& r) {
    const std::size_t i = r.index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}
}  // namespace

struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter filter;
    detail::TriggerTracker triggers;
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::vector<detail::TriggerTracker::Pair> overlapping;
    bool topologyChanged = false;  // a body came, went or changed kind: re-find every collider's body

    Impl() { world.getPairCache()->setOverlapFilterCallback(&filter); }
    ~Impl() {
        // The world must let go of the objects before the records that hold them are freed.
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(&c->object);
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(&b->body);
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    for (auto& c : impl_->colliders) {
        c->collider.system_ = nullptr;
        c->collider.record_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->rb.system_ = nullptr;
        b->rb.record_ = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSubsystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::SetGravity(const glm::vec3& g) { gravity_ = g; }

bool PhysicsSystem::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

std::size_t PhysicsSystem::triggerContactCount() const { return impl_->triggers.contactCount(); }

// --- membership -------------------------------------------------------------------------

void PhysicsSystem::AddCollider(Collider& c) {
    if (c.system_) return;
    auto r = std::make_unique<detail::ColliderRecord>(c);
    r->index = impl_->colliders.size();
    c.system_ = this;
    c.record_ = r.get();
    impl_->colliders.push_back(std::move(r));
}

void PhysicsSystem::RemoveCollider(Collider& c, bool notify) {
    detail::ColliderRecord* r = c.record_;
    if (!r) return;
    if (detail::BodyRecord* compound = r->compound) {
        PlaceInCompound(*r, nullptr);
        SyncBody(*compound);  // the compound must not keep the shape about to be freed
    }
    RemoveFromWorld(*r);
    c.system_ = nullptr;
    c.record_ = nullptr;
    SwapRemove(impl_->colliders, *r);
    // Exits last: their callbacks may enable this collider again, which must find it gone.
    if (notify) impl_->triggers.End(c);
    else impl_->triggers.Forget(c);
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    if (rb.system_) return;
    auto b = std::make_unique<detail::BodyRecord>(rb);
    b->index = impl_->bodies.size();
    rb.system_ = this;
    rb.record_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->topologyChanged = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    detail::BodyRecord* b = rb.record_;
    if (!b) return;
    for (auto& c : impl_->colliders)
        if (c->body == b) {
            PlaceInCompound(*c, nullptr);
            RemoveFromWorld(*c);  // its filter key names this body: it goes back in at the next sync
            c->body = nullptr;
        }
    RemoveFromWorld(*b);
    rb.system_ = nullptr;
    rb.record_ = nullptr;
    SwapRemove(impl_->bodies, *b);
    impl_->topologyChanged = true;
}

void PhysicsSystem::AddToWorld(detail::ColliderRecord& r) {
    r.key = r.CurrentKey();
    r.object.setCollisionFlags(detail::ColliderRecord::FlagsFor(r.key));
    impl_->world.addCollisionObject(&r.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    r.inWorld = true;
}

void PhysicsSystem::RemoveFromWorld(detail::ColliderRecord& r) {
    if (!r.inWorld) return;
    impl_->world.removeCollisionObject(&r.object);
    r.inWorld = false;
}

void PhysicsSystem::AddToWorld(detail::BodyRecord& b) {
    b.addedLayer = b.layer();
    impl_->world.addRigidBody(&b.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void PhysicsSystem::RemoveFromWorld(detail::BodyRecord& b) {
    if (!b.inWorld) return;
    impl_->world.removeRigidBody(&b.body);
    b.inWorld = false;
}

// --- keeping Bullet in step with the components -----------------------------------------

detail::BodyRecord* PhysicsSystem::BodyOf(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->system_ == this ? rb->record_ : nullptr;
}

void PhysicsSystem::PlaceInCompound(detail::ColliderRecord& r, detail::BodyRecord* compound) {
    if (r.compound == compound) return;
    if (r.compound) {
        std::erase(r.compound->children, &r);
        r.compound->dirty = true;
    }
    if (compound) {
        compound->children.push_back(&r);
        compound->dirty = true;
    }
    r.compound = compound;
}

void PhysicsSystem::SyncCollider(detail::ColliderRecord& r, bool topologyChanged) {
    const Transform* t = r.collider.transform();
    const bool moved = t->version() != r.version;
    if (moved || topologyChanged) r.body = BodyOf(r.collider);
    const bool reshaped = r.RefreshShape(moved);
    if (moved || reshaped) {
        r.object.setWorldTransform(r.WorldPose());
        r.version = t->version();
    }
    const bool solidPartOfDynamic = r.body && r.body->dynamic && !r.collider.isTrigger;
    PlaceInCompound(r, solidPartOfDynamic ? r.body : nullptr);
    if (r.compound) {
        if (reshaped) r.compound->dirty = true;
        RemoveFromWorld(r);
        return;
    }
    if (r.inWorld && r.key == r.CurrentKey()) return;
    RemoveFromWorld(r);
    AddToWorld(r);
}

void PhysicsSystem::SyncBody(detail::BodyRecord& b) {
    if (b.inWorld && !b.dirty && b.addedLayer == b.layer()) {
        b.FollowTransform();
        return;
    }
    RemoveFromWorld(b);
    b.RebuildCompound();
    b.FollowTransform();
    AddToWorld(b);
}

void PhysicsSystem::SyncToTransforms() {
    for (auto& b : impl_->bodies) {
        const bool dynamic = !b->rb.isKinematic;
        if (dynamic == b->dynamic) continue;
        b->dynamic = dynamic;
        b->dirty = true;
        RemoveFromWorld(*b);
        impl_->topologyChanged = true;
    }
    const bool topologyChanged = std::exchange(impl_->topologyChanged, false);
    for (auto& c : impl_->colliders) SyncCollider(*c, topologyChanged);
    for (auto& b : impl_->bodies)
        if (b->dynamic) SyncBody(*b);
}

// --- the step -----------------------------------------------------------------------------

void PhysicsSystem::FixedStep(double dt) {
    const float step = static_cast<float>(dt);
    SyncToTransforms();
    for (auto& b : impl_->bodies)
        if (b->inWorld) b->PushState(gravity_, step);
    impl_->world.stepSimulation(step, 0);
    for (auto& b : impl_->bodies)
        if (b->inWorld) b->PullState();
    CollectTriggerOverlaps();
    impl_->triggers.Update(impl_->overlapping);
}

bool PhysicsSystem::TriggerPairCounts(const Collider& a, const Collider& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    const detail::BodyRecord* ba = a.record_ ? a.record_->body : nullptr;
    const detail::BodyRecord* bb = b.record_ ? b.record_->body : nullptr;
    if (!ba && !bb) return false;
    if (ba == bb) return false;  // parts of one body never trigger each other
    return TagsAndLayers::LayersCollide(a.gameObject()->layer, b.gameObject()->layer);
}

void PhysicsSystem::CollectTriggerOverlaps() {
    auto& pairs = impl_->overlapping;
    pairs.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.0f) continue;  // within reach but not touching
            Collider* a = detail::ColliderAt(m->getBody0(), p.m_index0);
            Collider* b = detail::ColliderAt(m->getBody1(), p.m_index1);
            if (a && b && TriggerPairCounts(*a, *b)) pairs.push_back({a, b});
        }
    }
}

// --- queries ------------------------------------------------------------------------------

std::vector<RaycastHit> PhysicsSystem::CastRay(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                                               bool closestOnly) {
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return {};
    SyncToTransforms();
    impl_->world.updateAabbs();
    using Keep = detail::RayCollector::Keep;
    detail::RayCollector rays(Unit(ray), std::min(maxDistance, kMaxRayLength), {layerMask, hitTriggers},
                              closestOnly ? Keep::Closest : Keep::All);
    impl_->world.rayTest(rays.from(), rays.to(), rays);
    return std::move(rays.hits);
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = CastRay(ray, maxDistance, layerMask, HitsTriggers(triggers), true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    return CastRay(ray, maxDistance, layerMask, HitsTriggers(triggers), false);
}

bool PhysicsSystem::RaycastSingle(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!c.record_ || ray.direction == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return false;
    SyncToTransforms();
    detail::ColliderRecord& r = *c.record_;
    detail::RayCollector rays(Unit(ray), std::min(maxDistance, kMaxRayLength), {~0u, true}, detail::RayCollector::Keep::Closest);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(rays.from());
    to.setOrigin(rays.to());
    btCollisionWorld::rayTestSingle(from, to, &r.object, r.shape.get(), r.object.getWorldTransform(), rays);
    if (rays.hits.empty()) return false;
    hit = rays.hits.front();
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::quat& orientation, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    SyncToTransforms();
    impl_->world.updateAabbs();
    btBoxShape box(detail::ToBullet(glm::abs(halfExtents)));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(detail::ToBullet(glm::normalize(orientation), center));
    detail::OverlapCollector overlaps(query, {layerMask, HitsTriggers(triggers)});
    impl_->world.contactTest(&query, overlaps);
    return std::move(overlaps.colliders);
}

}  // namespace engine
