#pragma once

#include "engine/core/Behaviour.h"

// Base of every object a track pattern places in a lane. So far only its kinds, which
// the booster cooldowns and the HUD timers are keyed by; the item's state, collider
// queries and overridable operations are built on this class.
class Item : public engine::Behaviour {
public:
    enum class TypeItem {
        Null = 0,
        Coin = 1,
        Bill = 2,
        Obstacle = 3,
        ItemSprint = 4,
        ItemMagnet = 5,
        ItemMultiplyX2 = 6,
        Moving_Obstacle = 7,
        Obstacle_Barricade = 8,
        Tunnel = 9,
        Throw = 10,
        Mission = 11,
        Cross_Moving_Obstacle = 12,
        Vertical_Obstacle = 13,
        Vertical_Coins = 14,
        TunnelEntrance = 15,
        TunnelCorridor = 16,
        TunnelExit = 17,
        Magic_Box = 18,
        Collect = 19,
        TunnelWall = 20,
        TunnelEntrance2R = 21,
        TunnelCorridor2R = 22,
        TunnelExit2R = 23,
        TunnelEntrance2L = 24,
        TunnelCorridor2L = 25,
        TunnelExit2L = 26,
        ItemShield = 27,
        ItemCoinMultiplyX2 = 28,
        ItemBillMultiply = 29,
        ItemBooster = 30,
        ItemMultiplyX5 = 31,
        ItemMultiplyX10 = 32,
        ItemCoinMultiplyX5 = 33,
        ItemCoinMultiplyX10 = 34,
    };
};
