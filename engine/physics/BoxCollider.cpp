/*
 * Reflects the box's centre and size on top of Collider's own fields.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BV_REFLECT(BoxCollider, Collider, BV_FIELD(BoxCollider, center), BV_FIELD(BoxCollider, size))

}  // namespace engine
