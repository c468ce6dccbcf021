/*
 * Lists the sphere's center and radius for reflection, with Collider as base.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

BV_REFLECT(SphereCollider, Collider, BV_FIELD(SphereCollider, center), BV_FIELD(SphereCollider, radius))

}  // namespace engine
