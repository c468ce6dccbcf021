/*
 * Checks what happens to a collider's physics record while its object is inactive or the collider
 * is disabled. The tests park a collider, change something meanwhile (its position, its body or
 * its existence), then bring it back or let the simulation run, and look at the result through
 * record counts, queries or the height at which a body comes to rest. Crates come to rest on a
 * floor whose top is at y = 0.5.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// A disabled or inactive collider keeps its record (pooled items come back many times)
// but takes no part in anything until it is back.
class ColliderParkingTest : public testing_support::PhysicsFixture {
protected:
    static bool RayHits(engine::GameObject* expected, const glm::vec3& origin = {0, 0, 0}) {
        engine::RaycastHit hit;
        // The collider is read only after a hit, and it must be the first one along +z, so another
        // object in front makes this false.
        return engine::Physics::Raycast(origin, {0, 0, 1}, hit) && hit.collider->gameObject() == expected;
    }
};

TEST_F(ColliderParkingTest, RecordIsKeptWhileParkedAndFreedWithTheCollider) {
    engine::GameObject* wall = MakeBox("Wall", {0, 0, 5});
    EXPECT_EQ(physics->liveColliderCount(), 1u);

    wall->SetActive(false);
    EXPECT_EQ(physics->liveColliderCount(), 0u);
    EXPECT_EQ(physics->parkedColliderCount(), 1u);

    wall->SetActive(true);
    EXPECT_EQ(physics->liveColliderCount(), 1u);
    EXPECT_EQ(physics->parkedColliderCount(), 0u);

    // Parked by disabling this time, so destroying the wall has to free a record that is not among
    // the live ones.
    wall->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    engine::Object::Destroy(wall);
    FixedSteps(1);  // gone at the end of the frame
    EXPECT_EQ(physics->liveColliderCount() + physics->parkedColliderCount(), 0u);
}

TEST_F(ColliderParkingTest, ParkedColliderIsInvisibleToQueries) {
    engine::GameObject* wall = MakeBox("Wall", {0, 0, 5});
    FixedSteps(1);
    wall->SetActive(false);

    // Covers three routes: the scene raycast, the overlap query and the collider's own Raycast,
    // which must not reach the parked shape directly either.
    engine::RaycastHit hit;
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(engine::Physics::OverlapBox({0, 0, 5}, glm::vec3(1.0f)).empty());
    EXPECT_FALSE(wall->GetComponent<engine::BoxCollider>()->Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.0f));
}

TEST_F(ColliderParkingTest, ColliderMovedWhileParkedComesBackWhereItNowIs) {
    engine::GameObject* wall = MakeBox("Wall", {0, 0, 5});
    FixedSteps(1);
    wall->SetActive(false);
    wall->transform()->SetPosition({10, 0, 5});
    // This step runs while the wall is parked, and no step follows SetActive. Coming back must
    // therefore apply the new position by itself.
    FixedSteps(1);
    wall->SetActive(true);

    EXPECT_FALSE(RayHits(wall));
    EXPECT_TRUE(RayHits(wall, {10, 0, 0}));
}

TEST_F(ColliderParkingTest, PartOfABodyThatLostItsBodyWhileParkedComesBackStatic) {
    engine::GameObject* car = Make("Car");
    car->transform()->SetPosition({0, 0, 5});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    engine::GameObject* hull = MakeBox("Hull", {0, 0, 5});
    hull->transform()->SetParent(car->transform());
    FixedSteps(1);
    ASSERT_TRUE(RayHits(hull));

    hull->SetActive(false);
    // The body goes while the hull is parked. On its return the hull must not be tied to the
    // destroyed body: the ray still finds it, but with no rigidbody.
    world().DestroyImmediate(body);
    FixedSteps(1);
    hull->SetActive(true);
    FixedSteps(1);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), hull);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(ColliderParkingTest, PartOfADynamicBodyRejoinsItsBody) {
    MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
    engine::GameObject* crate = Make("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    crate->AddComponent<engine::Rigidbody>();
    engine::GameObject* hull = MakeBox("Hull", {0, 3, 0});
    hull->transform()->SetParent(crate->transform());
    hull->SetActive(false);
    FixedSteps(5);  // a body with no solid part falls freely
    hull->SetActive(true);

    FixedSteps(150);

    // Floor top 0.5 plus half the hull's height 0.5 gives 1.0. If the hull had come back without
    // joining the body, the crate would have kept falling.
    EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);  // it rests on its hull again
}

TEST_F(ColliderParkingTest, PartOfADynamicBodyDestroyedWhileParkedLeavesTheBodyWhole) {
    MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
    engine::GameObject* crate = Make("Crate");
    crate->transform()->SetPosition({0, 1, 0});
    crate->AddComponent<engine::Rigidbody>();
    engine::GameObject* hull = MakeBox("Hull", {0, 1, 0});
    hull->transform()->SetParent(crate->transform());
    // The roof's centre is one unit above the crate's, so its underside is at crate y + 0.5. It
    // meets the floor top at 0.5 once the crate has sunk to y = 0.
    engine::GameObject* roof = MakeBox("Roof", {0, 2, 0});
    roof->transform()->SetParent(crate->transform());
    FixedSteps(10);

    hull->SetActive(false);
    // The hull is already parked when it is destroyed, so its removal must leave the body with a
    // working roof shape.
    engine::Object::Destroy(hull);
    FixedSteps(60);

    // The roof alone holds it up now, a unit higher.
    EXPECT_NEAR(crate->transform()->position().y, 0.0f, 0.05f);
}

}  // namespace
