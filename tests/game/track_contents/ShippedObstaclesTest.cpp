#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/PrefabRef.h"
#include "game/track_contents/Barricade.h"
#include "game/track_contents/MovingObstacle.h"
#include "game/track_contents/Obstacle.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/Throw.h"
#include "game/track_contents/TunnelWall.h"
#include "game/track_contents/VerticalCoins.h"
#include "game/track_contents/VerticalObstacle.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

using K = Item::TypeItem;

// Every shipped obstacle takes one life, or one side-hit credit, and each kind is of its class;
// the pieces whose own kinds come later are plain items of their kind, or the coin bag's own
// class, so the obstacle base does not make walls of them. The moving car has its class
// (ShippedMoversTest).
class ShippedObstaclesTest : public testing_support::ShippedDataFixture {};

TEST_F(ShippedObstaclesTest, ObstaclesTakeOneLifeAndEachKindHasItsClass) {
    struct Case {
        const char* prefab;
        const std::type_info& exactClass;
        K kind;
        bool harms;
    };
    const std::vector<Case> cases = {
        {"Cone", typeid(Obstacle), K::Obstacle, true},
        {"Barrier", typeid(Obstacle), K::Obstacle, true},
        {"Bus", typeid(Obstacle), K::Obstacle, true},
        {"Barricade", typeid(Barricade), K::Obstacle_Barricade, true},
        {"MovingCar", typeid(MovingObstacle), K::Moving_Obstacle, true},
        {"VerticalObstacle", typeid(VerticalObstacle), K::Vertical_Obstacle, true},
        {"TunnelWall", typeid(TunnelWall), K::TunnelWall, true},
        {"Ramp", typeid(Obstacle), K::Obstacle, true},
        {"RampBus", typeid(Obstacle), K::Obstacle, true},
        {"Throw", typeid(Throw), K::Throw, false},
        {"VerticalCoins", typeid(VerticalCoins), K::Vertical_Coins, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::PrefabRef prefab("prefabs/track/items/" + std::string(c.prefab) + ".json");
        const Item* item = prefab.Get()->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, c.kind);
        EXPECT_EQ(typeid(*item), c.exactClass);
        if (c.harms) {
            ASSERT_NE(dynamic_cast<const ObstacleType*>(item), nullptr);
            EXPECT_EQ(static_cast<const ObstacleType*>(item)->decreaseLife, 1);
        }
    }
}

}  // namespace
