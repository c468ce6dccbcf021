/*
 * Converts kill points to and from their names; matching is exact and case-sensitive, and "none"
 * is refused as input although StoreKillPointName returns it for None.
 */
#include "engine/platform/services/StoreKillPoint.h"

#include <stdexcept>
#include <string>

namespace engine {

StoreKillPoint StoreKillPointFromName(std::string_view name) {
    if (name == "purchase") return StoreKillPoint::Purchase;
    if (name == "consume") return StoreKillPoint::Consume;
    throw std::invalid_argument("unknown store kill point '" + std::string(name) + "' (valid: purchase, consume)");
}

const char* StoreKillPointName(StoreKillPoint point) {
    switch (point) {
        case StoreKillPoint::Purchase: return "purchase";
        case StoreKillPoint::Consume: return "consume";
        case StoreKillPoint::None: break;
    }
    return "none";
}

}  // namespace engine
