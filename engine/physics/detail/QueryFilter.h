#pragma once

#include <cstdint>

namespace engine {
class Collider;
}

namespace engine::detail {

// Which colliders a ray or overlap query reports.
struct QueryFilter {
    std::uint32_t layerMask = ~0u;
    bool hitTriggers = false;

    bool Accepts(const Collider& c) const;
};

}  // namespace engine::detail
