/*
 * Reduces each Bullet object to a small description of its body, trigger flag and layer, then
 * decides from the two descriptions alone. The broadphase callback merely unwraps the proxies, so
 * the same rule can also be asked directly for two objects.
 */
#include "engine/physics/detail/PairFilter.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {

namespace {
struct Side {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool compound = false;  // a dynamic body: its children's layers are checked per contact
    int layer = 0;
};

Side Describe(const btCollisionObject* o) {
    if (const ColliderRecord* c = AsCollider(o)) return {c->key.body, c->key.trigger, false, c->key.layer};
    if (const BodyRecord* b = AsBody(o)) return {b, false, true, b->addedLayer};
    return {};
}
}  // namespace

bool PairFilter::NeedsPair(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = Describe(a), sb = Describe(b);
    // Colliders of one body never pair with each other, whatever their layers.
    if (sa.body && sa.body == sb.body) return false;
    const bool layersMeet = TagsAndLayers::LayersCollide(sa.layer, sb.layer);
    // A compound lets a trigger pair through even when the layers given here do not meet, because
    // its children may sit on other layers.
    if (sa.trigger || sb.trigger) return (sa.body || sb.body) && (sa.compound || sb.compound || layersMeet);
    return (sa.compound || sb.compound) && layersMeet;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return NeedsPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                     static_cast<const btCollisionObject*>(b->m_clientObject));
}

}  // namespace engine::detail
