#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/PrefabRef.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/VerticalCoins.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

using K = Item::TypeItem;

// Every shipped obstacle takes one life, or one side-hit credit; the pieces whose own kinds come
// later are plain items of their kind, or the coin bag's own class, so the obstacle base does not
// make walls of them. The moving car has its class (ShippedMoversTest).
class ShippedObstaclesTest : public testing_support::ShippedDataFixture {};

TEST_F(ShippedObstaclesTest, ObstaclesTakeOneLifeAndTheLaterKindsArePlainItems) {
    struct Case {
        const char* prefab;
        bool obstacle;
        K kind;
        const std::type_info& exactClass = typeid(Item);  // of the pieces that are no obstacle
    };
    const std::vector<Case> cases = {
        {"Cone", true, K::Obstacle},
        {"Barrier", true, K::Obstacle},
        {"Bus", true, K::Obstacle},
        {"Barricade", true, K::Obstacle_Barricade},
        {"VerticalObstacle", true, K::Vertical_Obstacle},
        {"TunnelWall", true, K::TunnelWall},
        {"Ramp", false, K::Obstacle},
        {"Throw", false, K::Throw},
        {"VerticalCoins", false, K::Vertical_Coins, typeid(VerticalCoins)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::PrefabRef prefab("prefabs/track/items/" + std::string(c.prefab) + ".json");
        const Item* item = prefab.Get()->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, c.kind);
        if (c.obstacle) {
            ASSERT_EQ(typeid(*item), typeid(ObstacleType));
            EXPECT_EQ(static_cast<const ObstacleType*>(item)->decreaseLife, 1);
        } else {
            EXPECT_EQ(typeid(*item), c.exactClass);
        }
    }
}

}  // namespace
