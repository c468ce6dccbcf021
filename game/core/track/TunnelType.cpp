/*
 * Builds one shared set of nine TunnelType objects on first use and answers every lookup from it.
 * The constructor is private and copying is deleted, so a piece is known by its address, and two
 * pointers are equal exactly when they mean the same piece. The named getters, the ordered list
 * and the item relations all lead back to the same static Instances object, which nothing changes
 * after it is built.
 */
#include "game/core/track/TunnelType.h"

using B = TunnelType::BuildingType;
using L = TunnelType::LaneType;
using K = Item::TypeItem;

// The two vectors hold addresses of the members above them, so this object must stay where it was
// built. The deleted copy of TunnelType keeps Instances from being copied or moved too.
struct TunnelType::Instances {
    TunnelType threeLanesEntrance{B::Entrance, L::ThreeLanes};
    TunnelType twoLanesLeftEntrance{B::Entrance, L::TwoLanesLeft};
    TunnelType twoLanesRightEntrance{B::Entrance, L::TwoLanesRight};
    TunnelType threeLanesCorridor{B::Corridor, L::ThreeLanes};
    TunnelType twoLanesLeftCorridor{B::Corridor, L::TwoLanesLeft};
    TunnelType twoLanesRightCorridor{B::Corridor, L::TwoLanesRight};
    TunnelType threeLanesExit{B::Exit, L::ThreeLanes};
    TunnelType twoLanesLeftExit{B::Exit, L::TwoLanesLeft};
    TunnelType twoLanesRightExit{B::Exit, L::TwoLanesRight};

    std::vector<const TunnelType*> all{&threeLanesEntrance, &twoLanesLeftEntrance, &twoLanesRightEntrance,
                                       &threeLanesCorridor, &twoLanesLeftCorridor, &twoLanesRightCorridor,
                                       &threeLanesExit,     &twoLanesLeftExit,     &twoLanesRightExit};
    // EqualsTo relies on each piece appearing here once, since it stops at the first entry with
    // its address. A new piece needs a member, a place in `all` and a row here.
    std::vector<std::pair<const TunnelType*, K>> relations{
        {&threeLanesEntrance, K::TunnelEntrance}, {&twoLanesLeftEntrance, K::TunnelEntrance2L},
        {&twoLanesRightEntrance, K::TunnelEntrance2R}, {&threeLanesCorridor, K::TunnelCorridor},
        {&twoLanesLeftCorridor, K::TunnelCorridor2L}, {&twoLanesRightCorridor, K::TunnelCorridor2R},
        {&threeLanesExit, K::TunnelExit}, {&twoLanesLeftExit, K::TunnelExit2L},
        {&twoLanesRightExit, K::TunnelExit2R}};
    std::array<L, 3> laneTypes{L::ThreeLanes, L::TwoLanesLeft, L::TwoLanesRight};
};

// A function-local static is built on the first call, so static initialisers in other source files
// may ask for a piece at any time. The language also makes that first call thread-safe.
const TunnelType::Instances& TunnelType::All() {
    static const Instances instances;
    return instances;
}

const TunnelType* TunnelType::ThreeLanesEntrance() { return &All().threeLanesEntrance; }
const TunnelType* TunnelType::TwoLanesLeftEntrance() { return &All().twoLanesLeftEntrance; }
const TunnelType* TunnelType::TwoLanesRightEntrance() { return &All().twoLanesRightEntrance; }
const TunnelType* TunnelType::ThreeLanesCorridor() { return &All().threeLanesCorridor; }
const TunnelType* TunnelType::TwoLanesLeftCorridor() { return &All().twoLanesLeftCorridor; }
const TunnelType* TunnelType::TwoLanesRightCorridor() { return &All().twoLanesRightCorridor; }
const TunnelType* TunnelType::ThreeLanesExit() { return &All().threeLanesExit; }
const TunnelType* TunnelType::TwoLanesLeftExit() { return &All().twoLanesLeftExit; }
const TunnelType* TunnelType::TwoLanesRightExit() { return &All().twoLanesRightExit; }

const std::vector<const TunnelType*>& TunnelType::AllTypes() { return All().all; }

const std::vector<std::pair<const TunnelType*, Item::TypeItem>>& TunnelType::tunnelTypeRelations() {
    return All().relations;
}

const std::array<TunnelType::LaneType, 3>& TunnelType::LaneTypes() { return All().laneTypes; }

// Corridor with TwoLanesLeft passes the three entrances and the three-lane corridor, then returns
// the fifth entry. Null needs a value outside the enums, because all nine pairs are listed.
const TunnelType* TunnelType::GetTunnel(BuildingType buildingType, LaneType laneType) {
    for (const TunnelType* t : AllTypes())
        if (t->building == buildingType && t->laneType == laneType) return t;
    return nullptr;
}

const TunnelType* TunnelType::CorridorWith(LaneType laneType) { return GetTunnel(BuildingType::Corridor, laneType); }

// Compares addresses, not fields: the two-lane left exit finds its own row and answers true for
// TunnelExit2L alone.
bool TunnelType::EqualsTo(Item::TypeItem itemType) const {
    for (const auto& [kind, carrier] : tunnelTypeRelations())
        if (kind == this) return carrier == itemType;
    return false;
}
