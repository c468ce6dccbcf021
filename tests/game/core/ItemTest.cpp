/*
 * Exercises the Item base on bare objects: parking and switching, the heading tests, the search
 * for a fall-off part and the collider box queries. Where a test steps a frame, its children and
 * colliders are added first, so that the item has them when it starts. The box queries follow
 * different rules for box and mesh colliders, and the last tests pin these down with worked sizes.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/core/Item.h"
#include "game/track_contents/ObstacleFall.h"
#include "game/core/track/PatternSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

// The track item base: parking, switching on and the collider box queries.
class ItemTest : public testing_support::WorldFixture {
protected:
    Item* MakeItem(const char* name = "Item") { return Make(name)->AddComponent<Item>(); }
};

TEST_F(ItemTest, ParkingDetachesTheItemAtTheParkingPlaceAndLeavesItActive) {
    engine::GameObject* floor = Make("Floor");
    Item* item = MakeItem();
    item->transform()->SetParent(floor->transform());
    item->Enable();
    // Parking is not the same as Disable: the item leaves the floor and moves away, but both its
    // flag and its object stay on.
    item->HideObj();
    EXPECT_EQ(item->transform()->parent(), nullptr);
    EXPECT_EQ(item->transform()->position(), PatternSystem::posStart);
    EXPECT_TRUE(item->IsItemActive());
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(ItemTest, AnItemPulledByAMagnetIsNotParked) {
    engine::GameObject* floor = Make("Floor");
    Item* item = MakeItem();
    item->transform()->SetParent(floor->transform());
    item->transform()->SetLocalPosition({1.8f, 0.0f, 3.0f});
    // With this flag set HideObj leaves the item alone, so it keeps its parent and its place on
    // the floor.
    item->useAbsorb = true;
    item->HideObj();
    EXPECT_EQ(item->transform()->parent(), floor->transform());
    EXPECT_EQ(item->transform()->localPosition(), glm::vec3(1.8f, 0.0f, 3.0f));
}

TEST_F(ItemTest, EnableAndDisableSwitchTheFlagAndTheObjectEvenBeforeTheItemStarted) {
    Item* item = MakeItem();
    // No frame is stepped in this test, so the calls must work on an object that is inactive and
    // has not started.
    item->gameObject()->SetActive(false);
    item->Enable();
    EXPECT_TRUE(item->IsItemActive());
    EXPECT_TRUE(item->gameObject()->activeSelf());
    item->Disable();
    EXPECT_FALSE(item->IsItemActive());
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

struct HeadingCase {
    glm::vec3 forward;
    bool right;
    bool left;
};

class ItemHeadingTest : public testing::TestWithParam<HeadingCase> {};

// The heading is the dot product of the facing and the world's right, which here is simply the
// facing's x. It must be greater than 0.9 for right or less than -0.9 for left, so exactly 0.9 is
// neither. The z values keep the slanted vectors at length 1.
TEST_P(ItemHeadingTest, TellsACrossingHeadingFromTheFacing) {
    const glm::vec3 worldRight(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Item::LookRight(GetParam().forward, worldRight), GetParam().right);
    EXPECT_EQ(Item::LookLeft(GetParam().forward, worldRight), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Headings, ItemHeadingTest,
                         testing::Values(HeadingCase{{1, 0, 0}, true, false}, HeadingCase{{-1, 0, 0}, false, true},
                                         HeadingCase{{0, 0, 1}, false, false},
                                         HeadingCase{{0.9f, 0, 0.43589f}, false, false},  // dot 0.9 exactly
                                         HeadingCase{{-0.9f, 0, 0.43589f}, false, false},  // dot -0.9 exactly
                                         HeadingCase{{-0.95f, 0, 0.31225f}, false, true}));

TEST_F(ItemTest, AFallOffPartCountsOnlyOnADirectChildActiveOrNot) {
    Item* direct = MakeItem("Direct");
    engine::GameObject* part = Make("Fall", direct->transform());
    part->AddComponent<ObstacleFall>();
    // An inactive child must still be found, so the search may not skip parts that are switched
    // off.
    part->SetActive(false);
    Item* nested = MakeItem("Nested");
    // The part sits one level deeper, below Holder, and does not count.
    Make("Fall", Make("Holder", nested->transform())->transform())->AddComponent<ObstacleFall>();
    Item* plain = MakeItem("Plain");
    Make("Ramp", plain->transform());
    // The items search their children when they start and remember the answer.
    StepFrames(1);

    EXPECT_TRUE(direct->HasObstacleFall());
    EXPECT_FALSE(nested->HasObstacleFall());
    EXPECT_FALSE(plain->HasObstacleFall());

    // A part added later is seen only when the item looks again.
    Make("Fall", plain->transform())->AddComponent<ObstacleFall>();
    EXPECT_FALSE(plain->HasObstacleFall());
    EXPECT_TRUE(plain->SetHasObstacleFall());
    EXPECT_TRUE(plain->HasObstacleFall());
}

// An item without a collider answers with zeros, so callers get a value rather than an error.
TEST_F(ItemTest, WithoutCollidersEveryBoxQueryIsTheZeroVector) {
    Item* item = MakeItem();
    StepFrames(1);
    EXPECT_EQ(item->GetBoxCenter(), glm::vec3(0.0f));
    EXPECT_EQ(item->GetBoxSize(), glm::vec3(0.0f));
    EXPECT_EQ(item->GetBoxMax(), glm::vec3(0.0f));
    EXPECT_EQ(item->GetBoxMin(), glm::vec3(0.0f));
}

TEST_F(ItemTest, TheBoxSizeIsTheColliderTimesTheLocalScaleWhileTheCornersComeFromTheWorldBounds) {
    engine::GameObject* parent = Make("Parent");
    // The parent's scale tells the two kinds of answer apart: size and centre ignore it, while the
    // corners include it.
    parent->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    Item* item = MakeItem();
    item->transform()->SetParent(parent->transform(), false);
    item->transform()->SetLocalScale({1.0f, 3.0f, 1.0f});
    item->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto* box = item->gameObject()->AddComponent<engine::BoxCollider>();
    box->center = {0.0f, 0.5f, 0.0f};
    box->size = {1.0f, 1.0f, 4.0f};
    StepFrames(1);

    // The collider's centre times the item's own scale: 0.5 * 3 = 1.5. The size likewise is 1 * 1,
    // 1 * 3 and 4 * 1, with neither the turn nor the parent applied.
    EXPECT_EQ(item->GetBoxCenter(), glm::vec3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(item->GetBoxSize(), glm::vec3(1.0f, 3.0f, 4.0f));
    const glm::vec3 world = item->GetBoxMax() - item->GetBoxMin();
    // The quarter turn lays the length of 4 along x, and the parent doubles it to 8. The height is
    // 1 * 3 * 2 = 6, and the old width becomes z, 1 * 2 = 2.
    EXPECT_NEAR(world.x, 8.0f, 1e-4f) << "turned a quarter and twice the size";
    EXPECT_NEAR(world.y, 6.0f, 1e-4f);
    EXPECT_NEAR(world.z, 2.0f, 1e-4f);
}

TEST_F(ItemTest, AMeshColliderAnswersFromItsWorldBoundsScaledOnceMore) {
    Item* item = MakeItem();
    item->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    // The collider is one unit wide at scale 1, so its world width is 2 and the reported size is 2
    // * 2 = 4.
    item->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    item->gameObject()->AddComponent<engine::MeshCollider>();
    StepFrames(1);
    EXPECT_EQ(item->GetBoxSize(), glm::vec3(4.0f, 1.0f, 1.0f)) << "the world size, times the scale again";
    EXPECT_EQ(item->GetBoxCenter(), glm::vec3(0.0f, 0.0f, 10.0f));
    // The corners are not scaled a second time: half the world width gives x = 1, and z is 10 +
    // 0.5.
    EXPECT_EQ(item->GetBoxMax(), glm::vec3(1.0f, 0.5f, 10.5f));
}

}  // namespace
