/*
 * Throws obstacles with ThrowClon and follows the copy that it leaves in clon. In a scripted
 * flight the thrower moves the copy a fixed step each frame; in a physics flight the copy's rigid
 * body gets one starting velocity and the simulation does the rest. The model is the child tagged
 * ThrowModel in a scripted throw, and the whole object in a physics throw or where no such child
 * exists. Tests read the copy before stepping for its starting state and after stepping for its
 * path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/track/PatternSystem.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Obstacles at z 10 with a "ThrowModel" part half a unit up, on the shipped layers.
class ObstacleTypeThrowTest : public testing_support::ShippedDataFixture {
protected:
    void SetUp() override {
        ShippedDataFixture::SetUp();
        world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    }
    // Obstacles given the same itemID can be handed the same pooled copy, which the pool test
    // relies on.
    ObstacleType* MakeObstacle(int itemID = 0) {
        engine::GameObject* body = Make("Obstacle");
        body->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        body->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* obstacle = body->AddComponent<ObstacleType>();
        obstacle->itemID = itemID;
        engine::GameObject* lid = Make("Lid", body->transform());
        lid->tag = "ThrowModel";
        lid->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        lid->AddComponent<engine::Animation>();
        StepFrames(1);
        return obstacle;
    }
    // A crate with a rigid body and a trigger box, thrown by physics.
    ObstacleType* MakeCrate() {
        ObstacleType* crate = MakeObstacle();
        // Kinematic until thrown, so the test can see that the throw itself hands the copy over to
        // gravity.
        crate->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return crate;
    }
};

TEST_F(ObstacleTypeThrowTest, AScriptedCopyFliesAFixedStepPerFrameMostlyAlongTheRoad) {
    struct Case {
        const char* what;
        glm::vec3 dir;
        glm::vec3 step;  // the first frame's move
    };
    // Normalized, this is about (0.981, 0, -0.196). The throw then cuts x to 0.1 without scaling z
    // up again, so the step is 0.0625 in x and about -0.123 in z.
    const glm::vec3 wide = glm::normalize(glm::vec3(5.0f, 0.0f, -1.0f));
    const std::vector<Case> cases = {
        {"a smash towards the camera: 0.625 a frame", {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -0.625f}},
        {"a wide direction keeps at most 0.1 of x", {5.0f, 0.0f, -1.0f}, glm::vec3(0.1f, 0.0f, wide.z) * 0.625f},
        {"and to the other side", {-5.0f, 0.0f, -1.0f}, glm::vec3(-0.1f, 0.0f, wide.z) * 0.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObstacleType* obstacle = MakeObstacle();
        // After the direction come the strength, the degrees turned per frame, the seconds the
        // copy lasts and whether physics is asked for. A scripted step is the strength divided by
        // 80, here 50 / 80 = 0.625, and the length of the direction does not matter: -3 flies like
        // -1.
        obstacle->ThrowClon(obstacle, c.dir, 50.0f, 0.0f, 2.0f, false);
        ASSERT_TRUE(obstacle->clon);
        const glm::vec3 start = obstacle->clon->transform()->position();
        EXPECT_LE(std::abs(obstacle->throwDir.x), 0.1f);
        StepFrames(1);
        const glm::vec3 moved = obstacle->clon->transform()->position() - start;
        EXPECT_NEAR(moved.x, c.step.x, 1e-5f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f) << "the arc starts flat";
        EXPECT_NEAR(moved.z, c.step.z, 1e-5f);
        obstacle->gameObject()->SetActive(false);
    }
}

TEST_F(ObstacleTypeThrowTest, AScriptedCopyRisesOnTheArcAndTurnsAboutTheObstaclesRightAxis) {
    ObstacleType* obstacle = MakeObstacle();
    obstacle->ThrowClon(obstacle, {0.0f, 0.0f, 1.0f}, 10.0f, -10.0f, 5.0f, false);
    engine::Transform& copy = *obstacle->clon->transform();
    StepFrames(1);
    const float y1 = copy.position().y;
    StepFrames(1);
    // The first frame adds no height, so the second one's rise is the arc at one frame's time: t
    // times kArcRise less half of t squared.
    EXPECT_NEAR(copy.position().y - y1, kFrame * ObstacleType::kArcRise - kFrame * kFrame * 0.5f, 1e-6f);
    EXPECT_NEAR(copy.eulerAngles().x, 340.0f, 1e-3f) << "-10 degrees a frame about x, twice";
    // Two frames at 10 / 80 = 0.125 each bring the copy from z 10 to 10.25.
    EXPECT_NEAR(copy.position().z, 10.0f + 2.0f * 10.0f / 80.0f, 1e-5f);
}

TEST_F(ObstacleTypeThrowTest, ThrowingHidesTheObstacleAndSendsItsModelsCopyOnTheThrowLayer) {
    ObstacleType* obstacle = MakeObstacle();
    engine::GameObject* copy = nullptr;
    // No frame is stepped in this test, so the copy must still be exactly where the model was and
    // the throw time must equal the current time.
    obstacle->ThrowClon(obstacle, {0.0f, 1.0f, -1.0f}, 50.0f, 0.0f, 2.0f, false);
    copy = obstacle->clon;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Lid (Clone)");
    EXPECT_EQ(copy->transform()->position(), glm::vec3(0.0f, 0.5f, 10.0f)) << "where the model was";
    EXPECT_EQ(copy->layer, engine::TagsAndLayers::NameToLayer("Throw"));
    EXPECT_FALSE(copy->GetComponent<engine::Animation>()->enabled());
    EXPECT_EQ(obstacle->transform()->position(), PatternSystem::posStart);
    EXPECT_EQ(obstacle->throwTime, engine::Time::time());
}

// Where a one-off copy would be destroyed the pooled one goes back, and its old thrower lets go.
TEST_F(ObstacleTypeThrowTest, ACopyBackInThePoolIsNoLongerSteeredByItsFormerThrower) {
    ObstacleType* first = MakeObstacle(5);
    ObstacleType* second = MakeObstacle(5);
    first->ThrowClon(first, {0.0f, 0.0f, -1.0f}, 50.0f, 0.0f, 2.0f, false);
    engine::GameObject* copy = first->clon;
    // The copy was thrown to last 2 s: it is still out at 1.95 s and gone at 2.05 s.
    StepSeconds(1.95);
    EXPECT_TRUE(copy->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(copy->activeSelf()) << "back after its 2 s";

    second->transform()->SetPosition({0.0f, 0.0f, 40.0f});
    second->ThrowClon(second, {0.0f, 0.0f, 1.0f}, 80.0f, 0.0f, 2.0f, false);
    ASSERT_EQ(second->clon, copy) << "the same copy, handed out again";
    const glm::vec3 start = copy->transform()->position();
    StepFrames(1);
    // A strength of 80 gives a step of 1. If the first thrower still steered the copy, its own
    // step of -0.625 would leave only 0.375.
    EXPECT_NEAR(copy->transform()->position().z - start.z, 1.0f, 1e-5f) << "only the second thrower moves it";
}

TEST_F(ObstacleTypeThrowTest, APhysicsCopyIsTheWholeObjectPushedOnceAndSolidAfterASecond) {
    ObstacleType* crate = MakeCrate();
    // The 30 s lifetime keeps the copy in play well past the second after which its box turns
    // solid.
    crate->ThrowClon(crate, {0.0f, 2.0f, 1.0f}, 8.0f, -10.0f, 30.0f, true);
    engine::GameObject* copy = crate->clon;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Obstacle (Clone)");
    auto* body = copy->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    // The velocity is the unit direction times the strength, about 7.16 up and 3.58 along z. It is
    // read before any step, so gravity has not changed it yet.
    const glm::vec3 d = glm::normalize(glm::vec3(0.0f, 2.0f, 1.0f));
    EXPECT_NEAR(body->velocity().y, d.y * 8.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, d.z * 8.0f, 1e-4f);
    // The copy is the whole object and so has an ObstacleType of its own, which must carry the
    // same throw time.
    EXPECT_EQ(copy->GetComponent<ObstacleType>()->throwTime, crate->throwTime);

    auto* box = copy->GetComponent<engine::BoxCollider>();
    StepSeconds(0.95);
    EXPECT_TRUE(box->isTrigger);
    StepSeconds(0.1);
    EXPECT_FALSE(box->isTrigger) << "more than a second after the throw it lands as a solid";
}

// A copy that carries a rigid body flies by physics even when the throw asked for a scripted flight.
TEST_F(ObstacleTypeThrowTest, AScriptedThrowOfAModelWithABodyIsPushedByPhysics) {
    ObstacleType* obstacle = MakeObstacle();
    // The lid is reached through its Animation; without its tag no part is marked as the model, so
    // the copy includes the root and its rigid body.
    obstacle->GetComponentInChildren<engine::Animation>()->gameObject()->tag = "Untagged";  // the whole object is the model
    obstacle->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
    obstacle->ThrowClon(obstacle, {0.0f, 0.0f, 1.0f}, 10.0f, 0.0f, 5.0f, false);
    auto* body = obstacle->clon->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    // Here the strength is the speed itself, 10 a second, where a scripted flight would make it
    // 0.125 a frame.
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f);
    EXPECT_EQ(obstacle->throwMag, 0.0f) << "no scripted flight";
}

}  // namespace
