/*
 * Checks that a trigger contact survives changes of body type or trigger flag made while two boxes
 * overlap. A contact goes on as long as the pair still has a trigger and a body, and ends with an
 * exit once it no longer counts. Each case runs two steps, flips some flags and runs two more,
 * then compares the car's log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/TriggerRecorder.h"

namespace {

using testing_support::TriggerRecorder;

// A car's kinematic body and trigger box over an obstacle, as when a crash switches the car
// to physics (dynamic body, solid box) and back.
struct SwitchCase {
    const char* name;
    bool obstacleIsTrigger;
    // Receives the car's body, the car's box and the obstacle's box, in that order; the lambdas
    // below leave unused ones unnamed.
    std::function<void(engine::Rigidbody& body, engine::BoxCollider& carBox, engine::BoxCollider& obstacleBox)> flip;
    std::vector<std::string> carHears;
};

class TriggerSwitchTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerSwitchTest, ContactGoesOnWhileAPairStillCountsAndEndsWhenItStopsCounting) {
    const SwitchCase& c = GetParam();
    engine::GameObject* car = MakeBox("Car", {0, 0, 0});
    car->GetComponent<engine::BoxCollider>()->isTrigger = true;
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    // Some cases make the body dynamic; without gravity it does not start to fall out of the
    // overlap.
    body->useGravity = false;
    auto* carLog = car->AddComponent<TriggerRecorder>();
    engine::GameObject* obstacle = MakeBox("Obstacle", {0.5f, 0, 0});
    obstacle->GetComponent<engine::BoxCollider>()->isTrigger = c.obstacleIsTrigger;

    // Gives enter and then stay, so the flip always meets a contact that is already running.
    FixedSteps(2);
    c.flip(*body, *car->GetComponent<engine::BoxCollider>(), *obstacle->GetComponent<engine::BoxCollider>());
    FixedSteps(2);

    EXPECT_EQ(carLog->calls, c.carHears);
}

// Four steps in one unbroken contact. A second enter in the log would mean the flip had ended the
// contact and begun a new one.
const std::vector<std::string> kGoesOn{"enter Obstacle", "stay Obstacle", "stay Obstacle", "stay Obstacle"};
// The exit comes with the first step after the flip, and the fourth step adds nothing.
const std::vector<std::string> kEnds{"enter Obstacle", "stay Obstacle", "exit Obstacle"};

INSTANTIATE_TEST_SUITE_P(
    Switches, TriggerSwitchTest,
    ::testing::Values(
        SwitchCase{"BodyBecomesDynamic", true, [](auto& b, auto&, auto&) { b.isKinematic = false; }, kGoesOn},
        SwitchCase{"CarBoxTurnsSolidAgainstATrigger", true, [](auto&, auto& box, auto&) { box.isTrigger = false; }, kGoesOn},
        SwitchCase{"CrashPhysicsAgainstATrigger", true,
                   [](auto& b, auto& box, auto&) {
                       // The car turns dynamic and solid together, but the obstacle is still a
                       // trigger, so the pair goes on counting. Where the obstacle is solid too,
                       // turning the car's box solid leaves no trigger and the contact ends.
                       b.isKinematic = false;
                       box.isTrigger = false;
                   },
                   kGoesOn},
        SwitchCase{"CarBoxTurnsSolidAgainstASolid", false, [](auto&, auto& box, auto&) { box.isTrigger = false; }, kEnds},
        SwitchCase{"ObstacleTurnsTrigger", false, [](auto&, auto&, auto& o) { o.isTrigger = true; }, kGoesOn},
        SwitchCase{"BodyBecomesDynamicAndBack", true,
                   [](auto& b, auto&, auto&) {
                       // Both changes fall between two steps, so the simulation must not treat the
                       // round trip as a break.
                       b.isKinematic = false;
                       b.isKinematic = true;
                   },
                   kGoesOn}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerSwitchTest, BodyBackToKinematicAfterADynamicStepKeepsTheContact) {
    engine::GameObject* car = MakeBox("Car", {0, 0, 0});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* carLog = car->AddComponent<TriggerRecorder>();
    // Here the car's box stays solid and the coin is the trigger that makes the pair count.
    MakeBox("Coin", {0.5f, 0, 0})->GetComponent<engine::BoxCollider>()->isTrigger = true;

    FixedSteps(1);
    body->isKinematic = false;
    // Unlike the round trip in the table, this step simulates the body while it is dynamic, so the
    // contact has to survive both changes: enter, stay, stay over the three steps.
    FixedSteps(1);
    body->isKinematic = true;
    FixedSteps(1);

    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "stay Coin", "stay Coin"}));
}

}  // namespace
