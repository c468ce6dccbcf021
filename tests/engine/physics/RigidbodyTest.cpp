/*
 * Checks how a rigid body answers forces, gravity, drag, constraints and contacts by running a
 * fixed number of physics steps and comparing the result with values worked out by hand. A test
 * builds a body on a box, sets its fields, applies forces, advances the simulation with FixedSteps
 * and then reads velocity or position back. Fifty steps make one second, so one step is 0.02 s and
 * the expected numbers follow from that. Where velocity is read before a step, the test also pins
 * down that the change acts at once.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class RigidbodyTest : public testing_support::PhysicsFixture {
protected:
    // Puts the body on a box, so that its contacts and inertia have a collider to come from, and
    // sets the mass before any step runs.
    engine::Rigidbody* MakeBody(const std::string& name, const glm::vec3& position, float mass = 1.0f) {
        engine::GameObject* go = MakeBox(name, position);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ForceCase {
    const char* name;
    engine::ForceMode mode;
    glm::vec3 expectedAfterOneStep;  // for (2, 0, -4) on a body of mass 4
};

// Joins the body helper to gtest's parameter interface, so a TEST_P can use both MakeBody and
// GetParam.
class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0}, 4.0f);
    // Gravity would add 9.81 * 0.02 = 0.196 of fall speed in the single step, far beyond the 1e-4
    // tolerance.
    rb->useGravity = false;

    rb->AddForce({2, 0, -4}, GetParam().mode);
    FixedSteps(1);

    ExpectNear(rb->velocity(), GetParam().expectedAfterOneStep, 1e-4f);
}

// A glm::vec3 multiplies by a scalar of its own component type, so the step length is needed as a
// float.
constexpr float kDt = static_cast<float>(engine::Time::kFixedStep);
// With mass 4, Impulse gives (2, 0, -4) / 4 = (0.5, 0, -1), while VelocityChange ignores the mass.
// Force spreads the same division over a step, giving (0.01, 0, -0.02), and Acceleration skips the
// mass, giving (0.04, 0, -0.08). The lambda's names must be unique and hold just letters, digits
// or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Impulse", engine::ForceMode::Impulse, {0.5f, 0, -1}},
                                           ForceCase{"VelocityChange", engine::ForceMode::VelocityChange, {2, 0, -4}},
                                           ForceCase{"Force", engine::ForceMode::Force, glm::vec3(0.5f, 0, -1) * kDt},
                                           ForceCase{"Acceleration", engine::ForceMode::Acceleration, glm::vec3(2, 0, -4) * kDt}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ImpulseActsAtOnceAndTheBodyCoasts) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0}, 2.0f);
    rb->useGravity = false;

    rb->AddForce({0, 0, 3}, engine::ForceMode::Impulse);
    // 3 / 2 = 1.5, read before any step has run: an impulse must not wait for the simulation.
    EXPECT_FLOAT_EQ(rb->velocity().z, 1.5f);
    FixedSteps(50);

    EXPECT_NEAR(rb->velocity().z, 1.5f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().z, 1.5f, 1e-3f);
}

TEST_F(RigidbodyTest, FallsUnderGravity) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 10, 0});

    FixedSteps(50);  // one second

    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Adding up velocity step by step differs from the closed formula by about 0.5 * 9.81 * 0.02 =
    // 0.098 after one second, hence the wide 0.15 tolerance here and the tight one on velocity.
    EXPECT_NEAR(rb->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
}

TEST_F(RigidbodyTest, BodyWhoseOnlyColliderIsATriggerStillFalls) {
    engine::GameObject* go = Make("Magnet");
    go->transform()->SetPosition({0, 10, 0});
    auto* rb = go->AddComponent<engine::Rigidbody>();
    engine::GameObject* field = MakeBox("Field", {0, 10, 0});
    field->GetComponent<engine::BoxCollider>()->isTrigger = true;
    // The parent has to keep the box's world position. If (0, 10, 0) were taken as a local offset,
    // the box would sit 10 above the body and the bounds check at the end would fail.
    field->transform()->SetParent(go->transform());

    FixedSteps(50);

    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(field->GetComponent<engine::BoxCollider>()->bounds().center.y, go->transform()->position().y, 1e-5f);
}

TEST_F(RigidbodyTest, FollowsTheWorldGravity) {
    engine::Physics::SetGravity({0, 0, 2});
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0});

    FixedSteps(50);

    // One second at 2 per second squared gives 2 along z. The zero in y shows that the new gravity
    // replaces the downward one instead of adding to it.
    ExpectNear(rb->velocity(), {0, 0, 2}, 1e-3f);
}

TEST_F(RigidbodyTest, WithoutGravityItStaysPut) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 10, 0});
    rb->useGravity = false;
    FixedSteps(20);
    ExpectNear(rb->transform()->position(), {0, 10, 0}, 1e-5f);
}

TEST_F(RigidbodyTest, LandsAndRestsOnAStaticFloor) {
    MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
    engine::Rigidbody* rb = MakeBody("Crate", {0, 3, 0});

    FixedSteps(150);

    // The floor's top is at 0.5 and the crate's half height is 0.5, so it rests with its centre at
    // 1.0. Falling 2 units takes about 0.64 s of the 3 s simulated, which leaves time to settle.
    EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, FallsThroughAFloorOnALayerItIgnores) {
    engine::TagsAndLayers::IgnoreLayerCollision(8, 9);
    MakeBox("Floor", {0, 0, 0}, {10, 1, 10})->layer = 9;
    engine::Rigidbody* rb = MakeBody("Crate", {0, 3, 0});
    // The layer is assigned after the collider and body exist, so the simulation must pick up the
    // late change by the first step.
    rb->gameObject()->layer = 8;

    FixedSteps(100);

    EXPECT_LT(rb->transform()->position().y, -2.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
    engine::Rigidbody* rb = MakeBody("Mover", {0, 5, 0});
    rb->isKinematic = true;
    // If the impulse were kept, a mass of 1 would rise at 100 per second, or 20 units in the ten
    // steps below.
    rb->AddForce({0, 100, 0}, engine::ForceMode::Impulse);

    FixedSteps(10);
    EXPECT_EQ(rb->transform()->position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));

    rb->transform()->SetPosition({3, 5, 0});
    // The step must leave the moved transform alone; writing back an older pose would return the
    // body to x = 0.
    FixedSteps(1);
    EXPECT_EQ(rb->transform()->position(), glm::vec3(3, 5, 0));
}

TEST_F(RigidbodyTest, TeleportedDynamicBodyCarriesOnFromItsNewPlace) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0});
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    FixedSteps(5);

    // Five steps at speed 1 have brought the body to x = 0.1. Moving the transform must replace
    // the simulated position but keep the velocity, so one more second ends at -20 + 1 = -19.
    rb->transform()->SetPosition({-20, 0, 0});
    FixedSteps(50);

    EXPECT_NEAR(rb->transform()->position().x, -19.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 10, 0});
    // Gravity stays on, so the frozen y axis has to hold against a real pull while x remains free
    // to move 1 unit in the second.
    rb->constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({1, 0, 0});
    rb->AddTorque({0, 5, 0}, engine::ForceMode::VelocityChange);

    FixedSteps(50);

    EXPECT_NEAR(rb->transform()->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, TorqueImpulseTurnsByTheInverseInertia) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0}, 3.0f);
    rb->useGravity = false;
    FixedSteps(1);  // the inertia comes from the colliders once the body is simulated
    ExpectNear(rb->inertiaTensor(), glm::vec3(3.0f / 6.0f), 1e-3f);  // a unit cube: m (1 + 1) / 12

    // An impulse of 1 over the inertia of 0.5 gives a turn rate of 2, again visible without a
    // further step.
    rb->AddTorque({0, 1, 0}, engine::ForceMode::Impulse);

    ExpectNear(rb->angularVelocity(), {0, 2, 0}, 1e-3f);
}

// A crash: a car that drove kinematic gets its body back and is thrown in the same call, before
// any step has simulated it as a dynamic body.
TEST_F(RigidbodyTest, ImpulsesRightAfterLeavingKinematicUseTheBodysMassAndInertia) {
    engine::Rigidbody* rb = MakeBody("Car", {0, 0, 0}, 3.0f);
    rb->isKinematic = true;
    rb->useGravity = false;
    // Damping would lower the turn rate during the step and spoil the second comparison below.
    rb->angularDrag = 0.0f;
    FixedSteps(3);

    rb->isKinematic = false;
    rb->AddForce({0, 3, -6}, engine::ForceMode::Impulse);
    rb->AddTorque({0, 1, 0}, engine::ForceMode::Impulse);
    // Linear: (0, 3, -6) / 3 = (0, 1, -2). Angular: 1 / (3 * 2 / 12) = 2. Both must hold before
    // the step, and the step must not apply them again or drop them.
    ExpectNear(rb->velocity(), {0, 1, -2}, 1e-4f);
    ExpectNear(rb->angularVelocity(), {0, 2, 0}, 1e-3f);
    FixedSteps(1);

    ExpectNear(rb->velocity(), {0, 1, -2}, 1e-3f);
    ExpectNear(rb->angularVelocity(), {0, 2, 0}, 1e-3f);
    EXPECT_NEAR(rb->transform()->position().z, -2.0f * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, RelativeForceTurnsWithTheBody) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0});
    rb->useGravity = false;
    // A 90 degree turn about y carries local +z onto world +x. The force is applied with no step
    // in between, so it must use the rotation just set.
    rb->transform()->SetEulerAngles({0, 90, 0});

    rb->AddRelativeForce({0, 0, 1}, engine::ForceMode::VelocityChange);

    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-5f);
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    engine::Rigidbody* rb = MakeBody("Body", {0, 0, 0});
    rb->useGravity = false;
    rb->drag = 1.0f;
    rb->SetVelocity({10, 0, 0});

    FixedSteps(50);

    // Each step keeps 98% of the speed, so 10 falls to about 3.64; the bounds leave room around
    // that value.
    EXPECT_LT(rb->velocity().x, 4.0f);
    EXPECT_GT(rb->velocity().x, 3.0f);  // (1 - 0.02)^50 of it
}

}  // namespace
