#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/PrefabRef.h"
#include "game/track_contents/Barricade.h"
#include "game/track_contents/Obstacle.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/MovingObstacle.h"
#include "game/track_contents/Throw.h"
#include "game/track_contents/TunnelWall.h"
#include "game/track_contents/VerticalObstacle.h"
#include "game/track_contents/VerticalCoins.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

using K = Item::TypeItem;

// Every shipped obstacle takes one life, or one side-hit credit, and is of its kind's class;
// the pieces whose own kinds come later are plain items of their kind, so the obstacle base does
// not make walls of them.
class ShippedObstaclesTest : public testing_support::ShippedDataFixture {};

TEST_F(ShippedObstaclesTest, ObstaclesTakeOneLifeAndEachKindHasItsClass) {
    struct Case {
        const char* prefab;
        const std::type_info& type;
        K kind;
    };
    const std::vector<Case> cases = {
        {"Cone", typeid(Obstacle), K::Obstacle},
        {"Barrier", typeid(Obstacle), K::Obstacle},
        {"Bus", typeid(Obstacle), K::Obstacle},
        {"Barricade", typeid(Barricade), K::Obstacle_Barricade},
        {"MovingCar", typeid(MovingObstacle), K::Moving_Obstacle},
        {"VerticalObstacle", typeid(VerticalObstacle), K::Vertical_Obstacle},
        {"TunnelWall", typeid(TunnelWall), K::TunnelWall},
        {"Ramp", typeid(Item), K::Obstacle},
        {"Throw", typeid(Throw), K::Throw},
        {"VerticalCoins", typeid(VerticalCoins), K::Vertical_Coins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::PrefabRef prefab("prefabs/track/items/" + std::string(c.prefab) + ".json");
        const Item* item = prefab.Get()->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, c.kind);
        EXPECT_EQ(typeid(*item), c.type);
        const auto* obstacle = dynamic_cast<const ObstacleType*>(item);
        if (obstacle && c.type != typeid(Throw) && c.type != typeid(VerticalCoins)) {
            EXPECT_EQ(obstacle->decreaseLife, 1);
        }
    }
}

}  // namespace
