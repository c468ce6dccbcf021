/*
 * Keeps item row flags apart for each lane, so that code laying items can test and mark a row on
 * one lane without touching the others.
 */
#include "game/core/track/FloorItemSlot.h"

#include "game/core/track/RoadLane.h"

std::vector<bool>* FloorItemSlot::GetFloorItemSlotOn(const RoadLane* lane) {
    if (lane == RoadLane::Left()) return &floor_Slot_Left;
    if (lane == RoadLane::SubLeft()) return &floor_Slot_SubLeft;
    if (lane == RoadLane::Middle()) return &floor_Slot_Middle;
    if (lane == RoadLane::SubRight()) return &floor_Slot_SubRight;
    if (lane == RoadLane::Right()) return &floor_Slot_Right;
    return nullptr;
}

void FloorItemSlot::InitItemSlot(const RoadLane* lane, int size) {
    // Also clears flags already set; an unknown lane is ignored.
    if (std::vector<bool>* rows = GetFloorItemSlotOn(lane)) rows->assign(static_cast<std::size_t>(size), false);
}
