#pragma once

#include <array>
#include <utility>
#include <vector>

#include "game/core/Item.h"

// The nine kinds of tunnel piece (entrance, corridor, exit of the three-lane tunnel and of
// the two-lane tunnels) and the item kind that carries each. Shared instances, compared
// by identity; no other instance is ever made.
class TunnelType {
public:
    enum class BuildingType { Entrance = 0, Corridor = 1, Exit = 2 };
    // A two-lane tunnel closes one outer lane: TwoLanesLeft keeps the left and middle lanes.
    enum class LaneType { ThreeLanes = 0, TwoLanesLeft = 1, TwoLanesRight = 2 };

    BuildingType building;
    LaneType laneType;

    static const TunnelType* ThreeLanesEntrance();
    static const TunnelType* TwoLanesLeftEntrance();
    static const TunnelType* TwoLanesRightEntrance();
    static const TunnelType* ThreeLanesCorridor();
    static const TunnelType* TwoLanesLeftCorridor();
    static const TunnelType* TwoLanesRightCorridor();
    static const TunnelType* ThreeLanesExit();
    static const TunnelType* TwoLanesLeftExit();
    static const TunnelType* TwoLanesRightExit();

    // The nine: entrances, corridors, exits, each as ThreeLanes, TwoLanesLeft, TwoLanesRight.
    static const std::vector<const TunnelType*>& AllTypes();
    // Each kind with the item kind that carries it, in AllTypes order.
    static const std::vector<std::pair<const TunnelType*, Item::TypeItem>>& tunnelTypeRelations();
    static const std::array<LaneType, 3>& LaneTypes();

    // The kind with both values; null when none has them.
    static const TunnelType* GetTunnel(BuildingType buildingType, LaneType laneType);
    static const TunnelType* CorridorWith(LaneType laneType);

    // Whether `itemType` is the item kind that carries this piece.
    bool EqualsTo(Item::TypeItem itemType) const;
    LaneType TypeOfLane() const { return laneType; }
    BuildingType TypeOfBuilding() const { return building; }

    TunnelType(const TunnelType&) = delete;
    TunnelType& operator=(const TunnelType&) = delete;

private:
    struct Instances;
    TunnelType(BuildingType b, LaneType l) : building(b), laneType(l) {}
    static const Instances& All();
};
