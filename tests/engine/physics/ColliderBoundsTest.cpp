/*
 * Checks the world-space bounds that colliders report after moves, scaling, rotation, parenting
 * and resizing, and that a raycast sees a resized box. No test here steps the world: each changes
 * a transform, a field or a mesh and reads the result at once, so a stale cached value would fail.
 */
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class ColliderBoundsTest : public testing_support::PhysicsFixture {};

void ExpectBounds(const engine::Bounds& b, const glm::vec3& center, const glm::vec3& extents) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], center[i], 1e-4f) << "centre axis " << i;
        EXPECT_NEAR(b.extents[i], extents[i], 1e-4f) << "extent axis " << i;
    }
}

TEST_F(ColliderBoundsTest, BoxFollowsPositionScaleAndRotation) {
    engine::GameObject* go = Make("Box");
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->center = {0, 0.5f, 0};
    box->size = {1, 1, 4};
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    // The local centre is scaled before the position is added: 0.5 * 2 = 1 in y. Extents are half
    // the size times the scale, so z gives 4 / 2 * 2 = 4.
    ExpectBounds(box->bounds(), {10, 1, 0}, {1, 1, 4});

    go->transform()->SetEulerAngles({0, 90, 0});
    // Bounds stay axis-aligned, so a quarter turn about y swaps the x and z extents. The centre
    // offset lies on the y axis and does not move.
    ExpectBounds(box->bounds(), {10, 1, 0}, {4, 1, 1});
}

TEST_F(ColliderBoundsTest, FollowsAParentsMoveAndAResizeBetweenReads) {
    engine::GameObject* truck = Make("Truck");
    engine::GameObject* go = MakeBox("Trailer", {0, 0, 0});
    go->transform()->SetParent(truck->transform());
    auto* box = go->GetComponent<engine::BoxCollider>();
    ExpectBounds(box->bounds(), {0, 0, 0}, {0.5f, 0.5f, 0.5f});

    truck->transform()->SetPosition({0, 0, 7});
    ExpectBounds(box->bounds(), {0, 0, 7}, {0.5f, 0.5f, 0.5f});
    box->size = {2, 2, 2};
    ExpectBounds(box->bounds(), {0, 0, 7}, {1, 1, 1});
}

TEST_F(ColliderBoundsTest, SphereTakesTheLargestScaleAxis) {
    engine::GameObject* go = Make("Ball");
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = 1.0f;
    go->transform()->SetLocalScale({1, 3, 2});
    // A sphere stays a sphere under uneven scale: radius 1 times the largest axis, 3, on all three
    // axes.
    ExpectBounds(sphere->bounds(), {0, 0, 0}, {3, 3, 3});
}

TEST_F(ColliderBoundsTest, MeshColliderUsesTheMeshBox) {
    engine::GameObject* go = Make("Ramp");
    const engine::Mesh mesh("wedge", {{{-1, 0, 0}}, {{1, 2, 0}}, {{1, 0, 6}}}, {0, 1, 2});
    go->AddComponent<engine::MeshRenderer>()->SetMesh(&mesh);
    auto* collider = go->AddComponent<engine::MeshCollider>();
    // The vertices span x -1 to 1, y 0 to 2 and z 0 to 6, which gives the midpoint (0, 1, 3) and
    // half sizes (1, 1, 3).
    ExpectBounds(collider->bounds(), {0, 1, 3}, {1, 1, 3});
    go->GetComponent<engine::MeshRenderer>()->SetMesh(nullptr);
    // With no mesh the collider falls back to a unit box at its origin.
    ExpectBounds(collider->bounds(), {0, 0, 0}, {0.5f, 0.5f, 0.5f});
}

TEST_F(ColliderBoundsTest, SimulationFollowsAResizedCollider) {
    engine::GameObject* go = MakeBox("Gate", {0, 0, 5});
    engine::RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.0f, ~0u, engine::QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // The near face moves from 5 - 0.5 = 4.5 to 5 - 1.5 = 3.5, and the query must pick that up
    // without a step in between.
    go->GetComponent<engine::BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(physics->Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.0f, ~0u, engine::QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace
