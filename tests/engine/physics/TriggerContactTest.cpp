/*
 * Checks which pairs of overlapping colliders raise trigger callbacks, in what order, and on which
 * object. Recorders attached to the objects log what they hear while the tests step the
 * simulation, and the logs are compared with exact lists. The parameterized test covers
 * combinations of trigger flag and kinematic body; the others cover a falling body and colliders
 * on child objects.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/TriggerRecorder.h"

namespace {

using testing_support::TriggerRecorder;

// What each of the two overlapping objects carries.
struct Side {
    bool trigger;
    bool body;  // a kinematic rigid body
};

struct Case {
    const char* name;
    Side a;
    Side b;
    // True when at least one side is a trigger and at least one side has a body; the cases below
    // follow this rule.
    bool reported;
};

class TriggerContactTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Builds one side as a unit box and returns its recorder, through which the test both reads
    // the log and moves the object.
    TriggerRecorder* MakeSide(const std::string& name, const Side& side, const glm::vec3& position) {
        engine::GameObject* go = MakeBox(name, position);
        go->GetComponent<engine::BoxCollider>()->isTrigger = side.trigger;
        if (side.body) go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return go->AddComponent<TriggerRecorder>();
    }
};

TEST_P(TriggerContactTest, EnterOnceThenStayEachStepThenExitOnSeparation) {
    const Case& c = GetParam();
    TriggerRecorder* a = MakeSide("A", c.a, {0, 0, 0});
    // Unit boxes centred 0.5 apart overlap by half their width, so the pair is in contact from the
    // first step.
    TriggerRecorder* b = MakeSide("B", c.b, {0.5f, 0, 0});

    FixedSteps(4);
    // At x = 5 the gap is 4 units. Of the two steps that follow, the first raises the exit and the
    // second must stay quiet.
    b->transform()->SetPosition({5, 0, 0});
    FixedSteps(2);

    // Four overlapping steps give one enter and three stays: the step that raises enter raises no
    // stay. Both sides must hear the same sequence, each naming the other.
    const std::vector<std::string> expectA =
        c.reported ? std::vector<std::string>{"enter B", "stay B", "stay B", "stay B", "exit B"} : std::vector<std::string>{};
    const std::vector<std::string> expectB =
        c.reported ? std::vector<std::string>{"enter A", "stay A", "stay A", "stay A", "exit A"} : std::vector<std::string>{};
    EXPECT_EQ(a->calls, expectA);
    EXPECT_EQ(b->calls, expectB);
}

// The three false cases each miss one half of the rule: two have no body on either side, and the
// last has bodies but no trigger.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerContactTest,
                         ::testing::Values(Case{"TriggerVsKinematicBody", {true, false}, {false, true}, true},
                                           Case{"KinematicTriggerVsKinematicTrigger", {true, true}, {true, true}, true},
                                           Case{"KinematicTriggerVsStaticCollider", {true, true}, {false, false}, true},
                                           Case{"KinematicTriggerVsTriggerWithoutBody", {true, true}, {true, false}, true},
                                           Case{"KinematicTriggerVsKinematicCollider", {true, true}, {false, true}, true},
                                           Case{"TriggerVsStaticColliderWithoutBody", {true, false}, {false, false}, false},
                                           Case{"TriggerVsTriggerWithoutBodies", {true, false}, {true, false}, false},
                                           Case{"SolidKinematicBodies", {false, true}, {false, true}, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class TriggerDynamicBodyTest : public testing_support::PhysicsFixture {};

TEST_F(TriggerDynamicBodyTest, FallingBodyEntersTriggerBelowIt) {
    engine::GameObject* zone = MakeBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerRecorder>();
    engine::GameObject* ball = Make("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();

    // In 60 steps, or 1.2 s, the ball drops about 7 units from y = 2, which takes it past the
    // zone, whose lower face is at -0.5.
    FixedSteps(60);

    EXPECT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->calls.front(), "enter Ball");
    // A trigger holds nothing up: the ball falls through and leaves.
    EXPECT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(TriggerDynamicBodyTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    engine::GameObject* car = Make("Car");
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* carLog = car->AddComponent<TriggerRecorder>();
    engine::GameObject* hull = MakeBox("Hull", {0, 0, 0});
    // The hull has a collider but no body, so it belongs to the car's body, and the recorder on
    // the car must hear what the hull touches.
    hull->transform()->SetParent(car->transform());
    engine::GameObject* coin = MakeBox("Coin", {0.5f, 0, 0});
    coin->GetComponent<engine::BoxCollider>()->isTrigger = true;

    FixedSteps(1);

    EXPECT_EQ(carLog->calls, std::vector<std::string>{"enter Coin"});
}

}  // namespace

namespace {

// The car's magnet and detector: a trigger child of the car's body with a kinematic body of its own.
TEST_F(TriggerDynamicBodyTest, AChildTriggerWithItsOwnBodyIsHeardByItsOwnObjectOnly) {
    engine::GameObject* car = MakeBox("Car", {0, 0, 0});
    car->GetComponent<engine::BoxCollider>()->isTrigger = true;
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* carLog = car->AddComponent<TriggerRecorder>();
    // The box spans z from 8.5 to 11.5, clear of the car's own box, which ends at 0.5. The coin at
    // z = 10 therefore touches the child alone, and a coin event in the car's log could only have
    // been passed up from it.
    engine::GameObject* reach = MakeBox("Reach", {0, 0, 10}, {3, 1, 3});
    reach->transform()->SetParent(car->transform());
    reach->GetComponent<engine::BoxCollider>()->isTrigger = true;
    // This body is what sets the case apart from a plain child collider: it makes the child the
    // receiver of its own contacts.
    reach->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* reachLog = reach->AddComponent<TriggerRecorder>();
    engine::GameObject* coin = MakeBox("Coin", {0.5f, 0, 10});
    coin->GetComponent<engine::BoxCollider>()->isTrigger = true;

    FixedSteps(1);

    EXPECT_EQ(reachLog->calls, std::vector<std::string>{"enter Coin"});
    EXPECT_TRUE(carLog->calls.empty()) << "the car does not hear what its child's own body meets";
}

}  // namespace
