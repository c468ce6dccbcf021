/*
 * Finds a lane's rows by comparing the pointer with the shared RoadLane instances. The const
 * overload holds the lookup, and the other one forwards to it.
 */
#include "game/core/track/SetItem.h"

#include "game/core/track/RoadLane.h"

std::vector<glm::vec2>* SetItem::GetPatternItemTypesOn(const RoadLane* lane) {
    // The const_cast only takes back the const added on this same line.
    return const_cast<std::vector<glm::vec2>*>(static_cast<const SetItem*>(this)->GetPatternItemTypesOn(lane));
}

const std::vector<glm::vec2>* SetItem::GetPatternItemTypesOn(const RoadLane* lane) const {
    if (lane == RoadLane::Left()) return &itemType_Left;
    if (lane == RoadLane::SubLeft()) return &itemType_SubLeft;
    if (lane == RoadLane::Middle()) return &itemType_Middle;
    if (lane == RoadLane::SubRight()) return &itemType_SubRight;
    if (lane == RoadLane::Right()) return &itemType_Right;
    return nullptr;
}
