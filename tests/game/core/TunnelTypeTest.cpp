/*
 * Holds the tunnel pieces to three views that have to agree: the shared instance a lookup returns,
 * the item kind that carries it and its place in AllTypes. Pieces are compared by address, so a
 * lookup that built a new object would fail even with equal contents.
 */
#include <gtest/gtest.h>

#include "game/core/track/TunnelType.h"

namespace {

using B = TunnelType::BuildingType;
using L = TunnelType::LaneType;

TEST(TunnelTypeTest, LookUpsAnswerTheSharedInstances) {
    EXPECT_EQ(TunnelType::GetTunnel(B::Corridor, L::TwoLanesLeft), TunnelType::TwoLanesLeftCorridor());
    EXPECT_EQ(TunnelType::CorridorWith(L::TwoLanesLeft), TunnelType::TwoLanesLeftCorridor());
    EXPECT_EQ(TunnelType::GetTunnel(B::Exit, L::TwoLanesRight), TunnelType::GetTunnel(B::Exit, L::TwoLanesRight));
    // Values outside the enumerators, 7 here and -1 below, have to answer null.
    EXPECT_EQ(TunnelType::GetTunnel(static_cast<B>(7), L::ThreeLanes), nullptr);
    EXPECT_EQ(TunnelType::GetTunnel(B::Entrance, static_cast<L>(-1)), nullptr);
}

TEST(TunnelTypeTest, EachKindIsCarriedByItsOwnItemKind) {
    EXPECT_TRUE(TunnelType::TwoLanesLeftCorridor()->EqualsTo(Item::TypeItem::TunnelCorridor2L));
    EXPECT_FALSE(TunnelType::TwoLanesLeftCorridor()->EqualsTo(Item::TypeItem::TunnelCorridor2R));
    EXPECT_FALSE(TunnelType::TwoLanesLeftCorridor()->EqualsTo(Item::TypeItem::TunnelCorridor));
    // Every item kind carries at most one piece, and every piece has one.
    for (const TunnelType* kind : TunnelType::AllTypes()) {
        int carriers = 0;
        for (int k = 0; k <= 34; ++k) carriers += kind->EqualsTo(static_cast<Item::TypeItem>(k)) ? 1 : 0;
        EXPECT_EQ(carriers, 1);
    }
}

TEST(TunnelTypeTest, AllTypesRunsEntrancesCorridorsExitsEachByLaneType) {
    const auto& all = TunnelType::AllTypes();
    ASSERT_EQ(all.size(), 9u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Index 5, for example, is building 5 / 3 = 1 with lane entry 5 % 3 = 2.
        EXPECT_EQ(static_cast<std::size_t>(all[i]->TypeOfBuilding()), i / 3);
        EXPECT_EQ(all[i]->TypeOfLane(), TunnelType::LaneTypes()[i % 3]);
        EXPECT_EQ(TunnelType::tunnelTypeRelations()[i].first, all[i]);
    }
}

}  // namespace
