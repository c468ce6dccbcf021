/*
 * Checks the raycast queries: which collider is reported, at what distance, and how layers,
 * triggers and the maximum distance filter hits. Most scenes are walls across the z axis with a
 * ray from the origin along +z, so the expected distance is the wall's z minus half its depth.
 * Most queries run without a simulation step first, so they must see objects as soon as these are
 * created or moved.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

constexpr int kObstacle = 8;
constexpr int kGround = 9;
constexpr int kScenery = 10;

class RaycastTest : public testing_support::PhysicsFixture {
protected:
    engine::GameObject* MakeWall(const std::string& name, float z, int layer) {
        // One unit deep, so the face towards the origin is at z - 0.5; four wide and high, so a
        // ray along the axis meets it squarely.
        engine::GameObject* go = MakeBox(name, {0, 0, z}, {4, 4, 1});
        go->layer = layer;
        return go;
    }
    // Layer masks hold one bit per layer, so layer 9 becomes 1 << 9 = 512.
    static std::uint32_t Bit(int layer) { return 1u << layer; }
};

TEST_F(RaycastTest, ReportsTheClosestOfTwo) {
    // The far wall is made first, so returning the first one created would fail. The near face is
    // at 5 - 0.5 = 4.5, and its normal points back at the origin.
    MakeWall("Far", 10, kObstacle);
    engine::GameObject* near = MakeWall("Near", 5, kObstacle);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    EXPECT_EQ(hit.collider, near->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, MaskedLayerIsSkipped) {
    engine::GameObject* far = MakeWall("Far", 10, kGround);
    MakeWall("Near", 5, kObstacle);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Physics::kInfinity, Bit(kGround)));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // No wall is on this layer, so the mask leaves nothing to hit.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Physics::kInfinity, Bit(kScenery)));
}

TEST_F(RaycastTest, StopsAtMaxDistance) {
    MakeWall("Wall", 5, kObstacle);
    engine::RaycastHit hit;
    // The limit is measured to the surface at 4.5, not to the centre at 5: 4.0 falls short and 5.0
    // reaches it.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 5.0f));
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAskedFor) {
    engine::GameObject* zone = MakeWall("Zone", 5, kObstacle);
    zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
    MakeWall("Wall", 10, kObstacle);

    engine::RaycastHit hit;
    // The default query passes through the nearer trigger and reports the solid wall behind it;
    // with Collide the trigger becomes the closest hit.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Physics::kInfinity, engine::Physics::kAllLayers,
                                         engine::QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone->GetComponent<engine::BoxCollider>());
}

TEST_F(RaycastTest, RaycastAllListsEveryHitClosestFirst) {
    // Created out of order, so the result must be sorted by distance: 4.5, 9.5, 14.5.
    MakeWall("C", 15, kObstacle);
    MakeWall("A", 5, kObstacle);
    MakeWall("B", 10, kObstacle);

    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}});

    // Stops the test on a wrong count, since the lines below index three hits.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "A");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "B");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "C");
}

TEST_F(RaycastTest, SeesTransformsMovedSinceTheLastStep) {
    engine::GameObject* wall = MakeWall("Wall", 5, kObstacle);
    FixedSteps(1);
    // The step before this has already placed the wall at z = 5. No step follows the move, so the
    // query itself must pick up the new position and scale: 20 - 4 / 2 = 18.
    wall->transform()->SetPosition({0, 0, 20});
    wall->transform()->SetLocalScale({1, 1, 4});  // now 4 deep: the face is at z = 18

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-2f);
}

TEST_F(RaycastTest, ColliderRaycastTestsThatColliderAlone) {
    MakeWall("Near", 5, kObstacle);
    engine::GameObject* far = MakeWall("Far", 10, kObstacle);
    far->GetComponent<engine::BoxCollider>()->isTrigger = true;

    engine::RaycastHit hit;
    // The nearer wall is ignored and the target is hit although it is a trigger, since the call
    // names the collider itself. The face is at 10 - 0.5 = 9.5.
    ASSERT_TRUE(far->GetComponent<engine::BoxCollider>()->Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(far->GetComponent<engine::BoxCollider>()->Raycast({{0, 0, 0}, {0, 1, 0}}, hit, 100.0f));
}

TEST_F(RaycastTest, HitsSpheresAndPartsOfDynamicBodies) {
    engine::GameObject* ball = Make("Ball");
    ball->transform()->SetPosition({0, 0, 8});
    ball->AddComponent<engine::SphereCollider>()->radius = 1.0f;
    ball->AddComponent<engine::Rigidbody>()->useGravity = false;

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ball->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(hit.rigidbody(), ball->GetComponent<engine::Rigidbody>());
    // Centre 8 minus radius 1. The hit also leads back to the body that the sphere belongs to.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-2f);
}

TEST_F(RaycastTest, NothingIsHitAlongAZeroDirection) {
    MakeWall("Wall", 5, kObstacle);
    engine::RaycastHit hit;
    // A zero vector cannot be normalised into a direction, so the query must report a miss even
    // with a wall nearby.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

}  // namespace
