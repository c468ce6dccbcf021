/*
 * Keeps one collider's Bullet shape and collision object in line with its component. RefreshShape
 * applies fields and scale, and WorldPose then relies on the scaled center it stored, so a refresh
 * must come first. CurrentKey and FlagsFor derive how the object takes part in collisions.
 */
#include "engine/physics/detail/ColliderRecord.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ObjectKind.h"

namespace engine::detail {

namespace {
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

// The kind is settled here once, and RefreshShape casts by the collider's present kind, so a
// collider must not change kind during the record's life.
std::unique_ptr<btConvexInternalShape> MakeShape(ColliderShape::Kind kind) {
    if (kind == ColliderShape::Kind::Sphere) return std::make_unique<btSphereShape>(0.5f);
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

// Bullet keeps a box's margin inside its extents; a thin box needs a thinner margin.
void SizeBox(btBoxShape& box, const glm::vec3& size) {
    const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(kMinExtent));
    // A smallest half extent of 0.5 keeps the margin 0.04, while 0.02 lowers it to 0.01, leaving a
    // core of 0.01.
    const float margin = std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBullet(half - glm::vec3(margin)));
}
}  // namespace

ColliderRecord::ColliderRecord(Collider& c) : collider(c), shape(MakeShape(c.shape().kind)) {
    object.setCollisionShape(shape.get());
    object.setUserPointer(this);
    object.setUserIndex(static_cast<int>(ObjectKind::Collider));
    object.forceActivationState(DISABLE_DEACTIVATION);
    local.size = glm::vec3(-1.0f);  // never a collider's value: the first refresh applies
}

bool ColliderRecord::RefreshShape(bool transformChanged) {
    const ColliderShape now = collider.shape();
    if (!transformChanged && now == local) return false;
    local = now;
    const ColliderShape s = now.Scaled(collider.transform()->lossyScale());
    // A plain move gets past the first test but leaves the scaled shape equal, so nothing is
    // resized and the result is false.
    if (s == scaled) return false;
    scaled = s;
    if (s.kind == ColliderShape::Kind::Sphere) static_cast<btSphereShape&>(*shape).setUnscaledRadius(std::max(s.radius, kMinExtent));
    else SizeBox(static_cast<btBoxShape&>(*shape), s.size);
    return true;
}

btTransform ColliderRecord::WorldPose() const {
    const Transform* t = collider.transform();
    const glm::quat r = glm::normalize(t->rotation());
    // The center already includes the scale, so it is only rotated and offset here.
    return ToBullet(r, t->position() + r * scaled.center);
}

ColliderRecord::FilterKey ColliderRecord::CurrentKey() const {
    return {collider.gameObject()->layer, collider.isTrigger, body};
}

int ColliderRecord::FlagsFor(const FilterKey& k) {
    // Colliders of a body are kinematic because they move with it; the others are static. Triggers
    // still report overlaps but push nothing.
    int flags = k.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (k.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

}  // namespace engine::detail
