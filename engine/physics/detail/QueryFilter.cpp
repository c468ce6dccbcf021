/*
 * Tests a collider's layer bit, then its trigger flag. The range check comes first because
 * shifting by a negative count is undefined.
 */
#include "engine/physics/detail/QueryFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

bool QueryFilter::Accepts(const Collider& c) const {
    const int layer = c.gameObject()->layer;
    if (layer < 0 || layer >= TagsAndLayers::kLayerCount || !((layerMask >> layer) & 1u)) return false;
    return hitTriggers || !c.isTrigger;
}

}  // namespace engine::detail
