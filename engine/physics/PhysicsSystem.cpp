/*
 * Mirrors colliders and rigid bodies into a Bullet world, steps that world and turns its contacts
 * into callbacks. Solid colliders of a dynamic body become parts of that body's compound shape,
 * while the others stand in the world as objects of their own. Components only register or leave
 * here; SyncToTransforms later compares them with their records and updates Bullet where they
 * differ. A fixed step syncs, pushes body state, simulates, pulls the state back, gathers contacts
 * and then raises callbacks. Queries run the same sync first, so they share the records and dirty
 * flags with the step.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/BulletHeap.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectLookup.h"
#include "engine/physics/detail/OverlapCollector.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/RayCollector.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DynamicsWorld.h"

namespace engine {

namespace {
// An unbounded ray is cut here: Bullet reports hits as a fraction of the ray, in floats.
constexpr float kMaxRayLength = 1e5f;

// The direction must not be zero, since normalizing that gives NaN; callers check it first.
Ray Unit(const Ray& r) { return {r.origin, glm::normalize(r.direction)}; }

// A ray without a direction or a length hits nothing.
bool Castable(const Ray& r, float maxDistance) { return r.direction != glm::vec3(0.0f) && maxDistance > 0.0f; }

// Bullet keeps solid contacts a little apart after the solver: within this they still touch.
constexpr float kSolidContactSlop = 0.01f;

// Removes in constant time by moving the last record into the gap, so order is not kept, and frees
// r. A collider must be parked first: its slot and the last one are then both in the parked part,
// and the live part stays whole.
template <class R> void SwapRemove(std::vector<std::unique_ptr<R>>& list, R& r) {
    const std::size_t i = r.index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

// Only solid parts of a dynamic body have a compound, so static and kinematic sides come out as
// zero.
glm::vec3 StepVelocity(const detail::ColliderRecord& r) { return r.compound ? r.compound->stepVelocity : glm::vec3(0.0f); }
}  // namespace

struct PhysicsSystem::Impl {
    // The world points at the members above it. Members are destroyed in reverse order, so they
    // must stay declared before it to outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter filter;
    detail::ContactTracker triggers{detail::ContactTracker::Kind::Trigger};
    detail::ContactTracker collisions{detail::ContactTracker::Kind::Collision};
    // Live records first, then the parked ones.
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::size_t liveColliders = 0;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    // This step's touching pairs, until their callbacks have run.
    std::vector<detail::ContactTracker::Pair> touchingTriggers;
    std::vector<detail::ContactTracker::Pair> touchingSolids;
    bool topologyChanged = false;  // a body came, went or changed kind: re-find every collider's body

    // With this callback set, Bullet asks the filter instead of comparing groups and masks. It
    // asks when a pair's bounds start to overlap, not again while they stay so; that is why a
    // changed key or layer means leaving the world and entering again.
    Impl() { world.getPairCache()->setOverlapFilterCallback(&filter); }
    ~Impl() {
        // The world must let go of the objects before the records that hold them are freed.
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(&c->object);
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(&b->body);
    }
};

PhysicsSystem::PhysicsSystem() {
    detail::BulletHeap::Install();  // before the world is made, so Bullet frees to the heap it took from
    impl_ = std::make_unique<Impl>();
}

PhysicsSystem::~PhysicsSystem() {
    // Components can outlive the system. With their pointers cleared, a later disable or
    // destructor does not call into it, and a later enable looks for the current system.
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

// Kept here and handed to the bodies by PushState, so a change counts from the next fixed step.
void PhysicsSystem::SetGravity(const glm::vec3& g) { gravity_ = g; }

bool PhysicsSystem::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

std::size_t PhysicsSystem::triggerContactCount() const { return impl_->triggers.contactCount(); }
std::size_t PhysicsSystem::collisionContactCount() const { return impl_->collisions.contactCount(); }
std::size_t PhysicsSystem::liveColliderCount() const { return impl_->liveColliders; }
std::size_t PhysicsSystem::parkedColliderCount() const { return impl_->colliders.size() - impl_->liveColliders; }

// --- membership -------------------------------------------------------------------------

void PhysicsSystem::MoveColliderSlot(detail::ColliderRecord& r, std::size_t slot) {
    auto& list = impl_->colliders;
    // Both records learn their new index, as removal relies on it. Moving a record to its own slot
    // changes nothing.
    const std::size_t from = r.index;
    std::swap(list[from], list[slot]);
    list[from]->index = from;
    list[slot]->index = slot;
}

void PhysicsSystem::AddCollider(Collider& c) {
    detail::ColliderRecord* r = c.record_;
    // Enabling a live collider again does nothing; a parked one skips the creation below and
    // reuses its record.
    if (r && r->live) return;
    if (!r) {
        auto made = std::make_unique<detail::ColliderRecord>(c);
        r = made.get();
        r->index = impl_->colliders.size();
        c.system_ = this;
        c.record_ = r;
        impl_->colliders.push_back(std::move(made));
    }
    // Swaps the record with the first parked one and grows the live part over it. With 3 live of
    // 5, a record in slot 4 goes to slot 3 and the live count becomes 4.
    MoveColliderSlot(*r, impl_->liveColliders++);
    r->live = true;
    r->stale = true;  // it may have moved or changed body while parked
}

void PhysicsSystem::ParkCollider(Collider& c) {
    detail::ColliderRecord* r = c.record_;
    if (!r || !r->live) return;
    if (detail::BodyRecord* compound = r->compound) {
        PlaceInCompound(*r, nullptr);
        SyncBody(*compound);  // at once: the compound must not keep a shape that may be freed before the next step
    }
    RemoveFromWorld(*r);
    r->body = nullptr;
    r->live = false;
    // The reverse of AddCollider: the count drops first, then the record trades places with the
    // last live one. With 4 live, parking slot 1 swaps it with slot 3 and leaves 3 live.
    MoveColliderSlot(*r, --impl_->liveColliders);
    ForgetContacts(c);
}

void PhysicsSystem::DropCollider(Collider& c) {
    detail::ColliderRecord* r = c.record_;
    if (!r) return;
    // Parking comes first because it takes the record out of the world, its compound and the
    // contact lists, which would otherwise point to freed memory.
    ParkCollider(c);
    c.system_ = nullptr;
    c.record_ = nullptr;
    SwapRemove(impl_->colliders, *r);
}

void PhysicsSystem::ForgetContacts(const Collider& c) {
    impl_->triggers.Forget(c);
    impl_->collisions.Forget(c);
    const auto involves = [&](const detail::ContactTracker::Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(impl_->touchingTriggers, involves);
    std::erase_if(impl_->touchingSolids, involves);
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    if (rb.system_) return;
    auto b = std::make_unique<detail::BodyRecord>(rb);
    b->index = impl_->bodies.size();
    rb.system_ = this;
    rb.record_ = b.get();
    impl_->bodies.push_back(std::move(b));
    // Colliders already under this object have not moved, so without the flag the next sync would
    // keep their old body.
    impl_->topologyChanged = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    detail::BodyRecord* b = rb.record_;
    if (!b) return;
    // The record is freed below, so each collider must let go of it first. The compound is not
    // rebuilt, as it goes away with the body.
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
    // A collider left behind may now belong to a body further up the hierarchy.
    impl_->topologyChanged = true;
}

void PhysicsSystem::AddToWorld(detail::ColliderRecord& r) {
    // The key is remembered as it was on entry, so SyncCollider can tell when it no longer matches
    // and the object must enter again.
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
    // Remembered for SyncBody, which puts the body in again when its layer differs from this one.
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
    // A body that is not registered with this system counts as no body.
    return rb && rb->system_ == this ? rb->record_ : nullptr;
}

// Moves a collider's shape between compounds, where null means none. This only edits the child
// lists and marks both sides dirty; the Bullet shape changes when SyncBody next runs on them.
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
    const bool moved = r.stale || t->version() != r.version;
    // The search walks up the parents, so it runs only when the answer may have changed.
    if (moved || topologyChanged) r.body = BodyOf(r.collider);
    const bool reshaped = r.RefreshShape(moved);
    const bool posed = moved || reshaped;
    // The pose is set even for a collider that goes into a compound below, because RaycastSingle
    // tests the collider's own object.
    if (posed) {
        r.object.setWorldTransform(r.WorldPose());
        r.version = t->version();
        r.stale = false;
    }
    // Triggers stay out of the compound, and so do the parts of a kinematic body; those remain
    // separate objects in the world.
    const bool solidPartOfDynamic = r.body && r.body->dynamic && !r.collider.isTrigger;
    PlaceInCompound(r, solidPartOfDynamic ? r.body : nullptr);
    if (r.compound) {
        if (reshaped) r.compound->dirty = true;
        // The body now carries this shape, so leaving the object in as well would make it collide
        // twice.
        RemoveFromWorld(r);
        return;
    }
    if (r.inWorld && r.key == r.CurrentKey()) {
        // The step refreshes only simulated bodies' bounds: a collider's follow its moves here.
        if (posed) impl_->world.updateSingleAabb(&r.object);
        return;
    }
    RemoveFromWorld(r);
    AddToWorld(r);
}

void PhysicsSystem::SyncBody(detail::BodyRecord& b) {
    // The usual case: nothing but the pose may have changed, so the body keeps its place and its
    // contacts in Bullet.
    if (b.inWorld && !b.dirty && b.addedLayer == b.layer()) {
        b.FollowTransform();
        return;
    }
    // The body leaves before its shape changes, because Bullet's cached pairs and contacts refer
    // to the old children. It takes its new pose before going back in, since its bounds are
    // computed on entry.
    RemoveFromWorld(b);
    b.RebuildCompound();
    b.FollowTransform();
    AddToWorld(b);
}

void PhysicsSystem::SyncToTransforms() {
    // The order of the three passes matters. Body kinds are settled first because SyncCollider
    // reads them to choose between compound and separate object. Colliders then fill the
    // compounds, and bodies come last to rebuild from the finished child lists.
    for (auto& b : impl_->bodies) {
        const bool dynamic = !b->rb.isKinematic;
        if (dynamic == b->dynamic) continue;
        b->dynamic = dynamic;
        b->dirty = true;
        // A body that turned kinematic stays out, as the last pass puts back only dynamic ones.
        RemoveFromWorld(*b);
        impl_->topologyChanged = true;
    }
    // Read and cleared once, so every live collider in this pass gets the same answer.
    const bool topologyChanged = std::exchange(impl_->topologyChanged, false);
    for (std::size_t i = 0; i < impl_->liveColliders; ++i) SyncCollider(*impl_->colliders[i], topologyChanged);
    for (auto& b : impl_->bodies)
        if (b->dynamic) SyncBody(*b);
}

// --- the step -----------------------------------------------------------------------------

void PhysicsSystem::FixedStep(double dt) {
    const float step = static_cast<float>(dt);
    SyncToTransforms();
    for (auto& b : impl_->bodies)
        if (b->inWorld) b->PushState(gravity_, step);
    // Zero substeps makes Bullet advance exactly once by the given time: a dt of 0.02 is one step
    // of 0.02, with no time carried over or interpolated.
    impl_->world.stepSimulation(step, 0);
    for (auto& b : impl_->bodies)
        if (b->inWorld) b->PullState();
    // Both kinds are read before any callback, so each sees the step as it ended; a collider
    // that a callback parks leaves the pairs still waiting.
    CollectContacts();
    impl_->triggers.Update(impl_->touchingTriggers);
    impl_->collisions.Update(impl_->touchingSolids);
    // The pairs hold raw collider pointers, so they are not kept until the next step.
    impl_->touchingTriggers.clear();
    impl_->touchingSolids.clear();
}

bool PhysicsSystem::TriggerPairCounts(const Collider& a, const Collider& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    const detail::BodyRecord* ba = a.record_->body;
    const detail::BodyRecord* bb = b.record_->body;
    // At least one side needs a body, and a kinematic one is enough. Two colliders without bodies
    // do not trigger each other, and past this line equal pointers mean the same real body.
    if (!ba && !bb) return false;
    if (ba == bb) return false;  // parts of one body never trigger each other
    return TagsAndLayers::LayersCollide(a.gameObject()->layer, b.gameObject()->layer);
}

bool PhysicsSystem::CollisionPairCounts(const Collider& a, const Collider& b) const {
    if (a.isTrigger || b.isTrigger) return false;
    const detail::ColliderRecord& ra = *a.record_;
    const detail::ColliderRecord& rb = *b.record_;
    // Only a simulated body responds to a solid contact; parts of one body never meet.
    if (!ra.compound && !rb.compound) return false;
    // One side has a compound, hence a body, so two nulls cannot be mistaken for one body here.
    if (ra.body == rb.body) return false;
    return TagsAndLayers::LayersCollide(a.gameObject()->layer, b.gameObject()->layer);
}

void PhysicsSystem::CollectContacts() {
    impl_->touchingTriggers.clear();
    impl_->touchingSolids.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Distance is negative when shapes overlap. A gap of 0.02 is skipped, while 0.005
            // still counts for a solid pair but not for a trigger pair, which needs 0 or less.
            if (p.getDistance() > kSolidContactSlop) continue;  // within reach but not touching
            // The contact's index tells which child of a compound touched, so the contact goes to
            // that collider and not to the body as a whole.
            Collider* a = detail::ColliderAt(m->getBody0(), p.m_index0);
            Collider* b = detail::ColliderAt(m->getBody1(), p.m_index1);
            if (!a || !b) continue;
            if (p.getDistance() <= 0.0f && TriggerPairCounts(*a, *b)) {
                impl_->touchingTriggers.push_back({a, b, {}});
                continue;
            }
            if (!CollisionPairCounts(*a, *b)) continue;
            detail::ContactTracker::Pair pair{a, b, {}};
            // Filled from a's side only. If a falls at (0, -3, 0) onto a still b, the relative
            // velocity is (0, 3, 0).
            pair.seenByA.collider = b;
            pair.seenByA.relativeVelocity = StepVelocity(*b->record_) - StepVelocity(*a->record_);
            const glm::vec3 onA = detail::ToGlm(p.getPositionWorldOnA()), onB = detail::ToGlm(p.getPositionWorldOnB());
            // Bullet's normal points from B towards A, which is the direction ContactPoint asks
            // for when a is the receiver. The point lies midway between the two surfaces.
            pair.seenByA.AddContact({(onA + onB) * 0.5f, detail::ToGlm(p.m_normalWorldOnB), p.getDistance(), a, b});
            // One entry per contact point: a pair touching at four points is in the list four
            // times.
            impl_->touchingSolids.push_back(pair);
        }
    }
}

// --- queries ------------------------------------------------------------------------------

void PhysicsSystem::CastRay(detail::RayCollector& rays) {
    SyncToTransforms();
    impl_->world.updateAabbs();  // dynamic bodies moved by hand since the step
    // The ray finds its candidates through the broad phase, so stale bounds would hide objects
    // that have moved.
    impl_->world.rayTest(rays.from(), rays.to(), rays);
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    if (!Castable(ray, maxDistance)) return false;
    // An infinite maxDistance becomes kMaxRayLength here, so nothing farther than that is hit.
    detail::RayCollector rays(Unit(ray), std::min(maxDistance, kMaxRayLength), {layerMask, HitsTriggers(triggers)},
                              detail::RayCollector::Keep::Closest);
    CastRay(rays);
    if (!rays.found()) return false;
    hit = rays.closest();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    if (!Castable(ray, maxDistance)) return {};
    detail::RayCollector rays(Unit(ray), std::min(maxDistance, kMaxRayLength), {layerMask, HitsTriggers(triggers)},
                              detail::RayCollector::Keep::All);
    CastRay(rays);
    // A member is not moved out implicitly on return; without the move the hits would be copied.
    return std::move(rays.hits);
}

bool PhysicsSystem::RaycastSingle(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    // A parked collider is not hit. The negated comparison also turns down a NaN distance.
    if (!c.record_ || !c.record_->live || ray.direction == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return false;
    SyncToTransforms();
    detail::ColliderRecord& r = *c.record_;
    // All layers and triggers are accepted, since the caller has already chosen the collider.
    detail::RayCollector rays(Unit(ray), std::min(maxDistance, kMaxRayLength), {~0u, true}, detail::RayCollector::Keep::Closest);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(rays.from());
    to.setOrigin(rays.to());
    // Tests the collider's own object and shape directly, which works even when the object is out
    // of the world because a compound carries its shape.
    btCollisionWorld::rayTestSingle(from, to, &r.object, r.shape.get(), r.object.getWorldTransform(), rays);
    if (!rays.found()) return false;
    hit = rays.closest();
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::quat& orientation, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    SyncToTransforms();
    impl_->world.updateAabbs();
    // Bullet's box takes half extents, and abs lets callers pass negative ones.
    btBoxShape box(detail::ToBullet(glm::abs(halfExtents)));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(detail::ToBullet(glm::normalize(orientation), center));
    detail::OverlapCollector overlaps(query, {layerMask, HitsTriggers(triggers)});
    // The query object lives on the stack and is never added to the world; contactTest only
    // compares it with what is there.
    impl_->world.contactTest(&query, overlaps);
    return std::move(overlaps.colliders);
}

}  // namespace engine
