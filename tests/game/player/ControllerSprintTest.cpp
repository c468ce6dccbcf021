/*
 * Drives a car through nitro sprints frame by frame and checks the race speed, the sprint time
 * left, the camera's field of view, the police lights and the chaser's stop flag. A sprint starts
 * either through PerformImpulse, which asks for a loaded road and a charge or the tutorial's free
 * nitro, or directly through Sprint with a speed and a duration. Speed, charges, tutorial state
 * and road state live in the shared Race(), Run() and Road() objects, so a case sets them before
 * the call it tests. The wind-down is a task held by car->sprintDuration, and it has to finish or
 * be stopped before the speed can count as normal again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarFixture;

// Used as a tolerance for sprint times, which may already have lost a frame when they are read;
// the added 1e-4 absorbs float rounding.
constexpr float kFrame = 1.0f / 60.0f;

// The nitro sprint of a car on a flat road, watched by the chase camera (the main camera),
// with its police lights and the chasing police car far behind.
class ControllerSprintTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car->BlockInput();  // the readers would clear the inputs the tests give
        engine::GameObject* camera = Make("Main Camera");
        camera->tag = "MainCamera";
        view = camera->AddComponent<engine::Camera>();
        camera->AddComponent<CameraFollow>();
        engine::GameObject* lights = Make("PoliceLights", car->transform());
        car->policeLights = lights->AddComponent<engine::Animation>();
        // Off from the start, so lights seen on later can only come from a sprint.
        car->TurnPoliceLightsOff();
        chaser = MakeCar<ControllerEnemyFollow>("Chaser", {0.0f, 0.1f, -40.0f});
        chaser->running = true;
        Run().enemyFollow = chaser;
        StepFrames(1);  // the camera starts at the normal view
        // Set after the first frame, so each case starts from the speed that the wind-down returns
        // to.
        Race().speed = Race().GetSpeedWithoutEffects();
    }
    bool PoliceLightsOn() const { return car->policeLights->gameObject()->activeSelf(); }
    // Tests the condition before each step and once after the last, so a condition that already
    // holds costs no frame and one reached by the final step still counts. One second gives up to
    // 60 steps and 61 checks.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // The Up input lasts a single frame and is then cleared, so the car gets one jump request.
    // ASSERT_TRUE needs a void function, and its failure leaves this helper, not the calling test.
    void Jump(float height) {
        car->jumpValue = height;
        car->directInput = Controller::DirectionInput::Up;
        StepFrames(1);
        car->directInput = Controller::DirectionInput::Null;
        ASSERT_TRUE(car->isJump);
    }
    // The car's sprint ended and wound down, so a case starts from a car at its normal speed.
    void EndSprint() {
        // The task is stopped before the values are reset; left running, it could go on changing
        // the time and speed set below.
        car->StopCoroutine(car->sprintDuration);
        car->sprintTime = 0.0f;
        Race().speed = Race().GetSpeedWithoutEffects();
        chaser->stoping = false;
    }

    engine::Camera* view = nullptr;
    ControllerEnemyFollow* chaser = nullptr;
};

TEST_F(ControllerSprintTest, ADoubleTapSpendsAChargeOnSevenMoreSpeedForFiveSecondsAndASecondOnlyAddsTime) {
    Run().raceTapTurbo = 2;
    const float normal = Race().speed;

    car->PerformImpulse();
    EXPECT_FLOAT_EQ(Race().speed, normal + 7.0f);
    EXPECT_NEAR(car->sprintTime, 5.0f, kFrame + 1e-4f);
    EXPECT_EQ(Run().raceTapTurbo, 1);
    EXPECT_TRUE(chaser->stoping) << "the chasing police car is told to stop";
    EXPECT_TRUE(PoliceLightsOn());
    EXPECT_EQ(car->GetAnimationSpeed(), 2.0f);

    // Two of the five seconds pass, leaving about 3; the second impulse adds 5, hence the 8
    // expected below.
    StepSeconds(2.0);
    // Cleared by hand so that a second order to stop would show up in the check after the next
    // impulse.
    chaser->stoping = false;
    const float sprinting = Race().speed;
    car->PerformImpulse();
    EXPECT_NEAR(car->sprintTime, 8.0f, 3.0f * kFrame);
    EXPECT_FLOAT_EQ(Race().speed, sprinting) << "a running sprint gets time, not speed";
    EXPECT_FALSE(chaser->stoping);
    EXPECT_EQ(Run().raceTapTurbo, 0);

    const float left = car->sprintTime;
    car->PerformImpulse();
    EXPECT_FLOAT_EQ(car->sprintTime, left) << "no charge left";
    EXPECT_FLOAT_EQ(Race().speed, sprinting);
    EXPECT_EQ(Run().raceTapTurbo, 0);
}

TEST_F(ControllerSprintTest, AnImpulseNeedsTheLoadedRoadAndACharge_TheTutorialsNitroStepGivesOneFree) {
    // The flags and the charge count are written to the shared state before the impulse; sprints
    // and chargesLeft are the expected outcome.
    struct Case {
        const char* what;
        bool loaded;
        bool tutorial;
        const char* step;  // the tutorial's current step
        bool secondZonePassed;
        int charges;
        bool sprints;
        int chargesLeft;
    };
    const std::vector<Case> cases = {
        {"before the road has loaded", false, false, "left", false, 1, false, 1},
        {"no charge outside the tutorial", true, false, "left", false, 0, false, 0},
        {"the nitro step before its zone", true, true, "nitro", false, 0, false, 0},
        {"another step of the tutorial", true, true, "jump", true, 0, false, 0},
        {"the nitro step: free", true, true, "nitro", true, 0, true, 0},
        {"the nitro step with a charge: spent", true, true, "nitro", true, 1, true, 0},
        {"a charge outside the tutorial", true, false, "left", false, 1, true, 0},
    };
    // The steps must exist before the cases run, because GetTutorialStepInd looks up the index by
    // these ids.
    for (const char* id : {"left", "right", "jump", "nitro"}) {
        GameController::TutorialStep step;
        step.id_NeverChange = id;
        Run().tutorialSteps.push_back(step);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road().loadingComplete = c.loaded;
        Run().tutorial = c.tutorial;
        Run().tutorialStep = Run().GetTutorialStepInd(c.step);
        Run().inStep2 = c.secondZonePassed;
        Run().raceTapTurbo = c.charges;
        const float normal = Race().speed;

        car->PerformImpulse();

        EXPECT_EQ(car->IsSprintActive(), c.sprints);
        const float from = c.tutorial ? Race().starterSpeed : normal;  // the tutorial first puts back its pace
        // A refused impulse leaves the speed as it was, in the tutorial too, so the starter speed
        // counts only where a sprint begins.
        EXPECT_FLOAT_EQ(Race().speed, c.sprints ? from + 7.0f : normal);
        EXPECT_EQ(Run().raceTapTurbo, c.chargesLeft);
        EXPECT_EQ(chaser->stoping, c.sprints);
        // Without this the next case would meet a running sprint, which gains time but no speed,
        // and its check for 7 more would fail.
        EndSprint();
    }
}

TEST_F(ControllerSprintTest, TheTutorialNeverStacksASecondSprint) {
    Run().tutorial = true;
    car->Sprint(7.0f, 5.0f);
    const float left = car->sprintTime;
    // Outside the tutorial this call would add five seconds; here both the time and the single
    // gain of 7 stay as the first call left them.
    car->Sprint(7.0f, 5.0f);
    EXPECT_FLOAT_EQ(car->sprintTime, left);
    EXPECT_FLOAT_EQ(Race().speed, Race().starterSpeed + 7.0f);
}

TEST_F(ControllerSprintTest, ANitroInTheAirAfterASprintRanOutRaisesTheSpeedAgainForFiveSecondsLessTheOverdraft) {
    Jump(15.0f);
    car->Sprint(7.0f, 0.2f);
    const float normal = Race().GetSpeedWithoutEffects();
    // 0.4 s pass against a sprint of 0.2 s, so the time left is about -0.2 while the car is still
    // in the air.
    StepSeconds(0.4);
    ASSERT_FALSE(car->IsGrounded());
    const float overdraft = car->sprintTime;
    ASSERT_LT(overdraft, 0.0f) << "the time runs on below 0 in the air";
    EXPECT_FLOAT_EQ(Race().speed, normal + 7.0f) << "no wind-down in the air";

    Run().raceTapTurbo = 1;
    car->PerformImpulse();
    // The first gain of 7 has not been wound down, and a time below zero lets a new sprint add its
    // own: 7 + 7 = 14.
    EXPECT_FLOAT_EQ(Race().speed, normal + 14.0f);
    // The new five seconds are added to the negative rest: with -0.2 left, about 4.8 remain.
    EXPECT_NEAR(car->sprintTime, 5.0f + overdraft, kFrame + 1e-4f);
}

TEST_F(ControllerSprintTest, AtASprintsEndInTheAirTheLookStopsAtHalfASecondLeftAndViewAndSpeedComeBackAfterLanding) {
    // Steps of 3 would overshoot 7 back to 1 below the normal speed.
    Run().speedAdd = 0.3f;
    const float normal = Race().GetSpeedWithoutEffects();
    Race().speed = normal;
    Jump(15.0f);  // 1.2 s in the air
    // Sprinting 0.8 s within a 1.2 s jump puts both thresholds in the air: half a second left at
    // about 0.3 s, and zero at about 0.8 s.
    car->Sprint(7.0f, 0.8f);
    ASSERT_TRUE(PoliceLightsOn());

    ASSERT_TRUE(StepUntil(1.0, [&] { return car->sprintTime < 0.5f; }));
    // The condition can become true at the end of a step, so one more frame gives the sprint task
    // a turn to act on it.
    StepFrames(1);
    EXPECT_FALSE(PoliceLightsOn()) << "the nitro look goes with half a second left";
    EXPECT_TRUE(car->IsSprintActive());

    ASSERT_TRUE(StepUntil(1.0, [&] { return car->sprintTime <= 0.0f; }));
    StepFrames(1);
    ASSERT_FALSE(car->IsGrounded());
    EXPECT_FALSE(car->IsSprintActive());
    EXPECT_FLOAT_EQ(view->fieldOfView(), CameraFollow::Instance()->sprintFOV) << "the sprint view holds in the air";
    EXPECT_FLOAT_EQ(Race().speed, normal + 7.0f);
    EXPECT_EQ(car->GetAnimationSpeed(), 2.0f);

    ASSERT_TRUE(StepUntil(1.0, [&] { return car->IsGrounded(); }));
    // After landing the animation speed drops to 1 at once, while the view and the race speed come
    // down gradually.
    StepFrames(2);
    EXPECT_LT(view->fieldOfView(), CameraFollow::Instance()->sprintFOV);
    EXPECT_LT(Race().speed, normal + 7.0f);
    EXPECT_EQ(car->GetAnimationSpeed(), 1.0f);

    ASSERT_TRUE(StepUntil(3.0, [&] { return view->fieldOfView() <= CameraFollow::Instance()->normalFOV; }));
    StepFrames(2);
    EXPECT_FLOAT_EQ(Race().speed, normal) << "back exactly at the normal speed";
    // The overdraft gathered in the air is cleared to exactly zero, so it takes nothing from a
    // later sprint.
    EXPECT_EQ(car->sprintTime, 0.0f);
    EXPECT_TRUE(car->sprintDuration.expired()) << "the wind-down has ended";
}

TEST_F(ControllerSprintTest, APausedSprintHoldsItsTimeWhileTheViewStillWidens) {
    car->Sprint(7.0f, 5.0f);
    Race().pause = true;
    const float left = car->sprintTime;
    // The pause stops the countdown but not the widening, and half a second is enough for the view
    // to reach its full sprint width.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(car->sprintTime, left);
    EXPECT_FLOAT_EQ(view->fieldOfView(), CameraFollow::Instance()->sprintFOV);
}

TEST_F(ControllerSprintTest, ANewSprintDuringTheWindDownCutsItShortAndKeepsOneWindDown) {
    car->Sprint(7.0f, 0.1f);
    const float normal = Race().GetSpeedWithoutEffects();
    // A speed below the full gain shows that the wind-down has begun, which is the moment the
    // second sprint has to interrupt.
    ASSERT_TRUE(StepUntil(1.0, [&] { return Race().speed < normal + 7.0f; }));
    const int running = world().tasks().CountRunning(car);
    car->Sprint(7.0f, 1.0f);
    // One task stopped and one started leave the count unchanged; a surviving first wind-down
    // would make it one higher.
    EXPECT_EQ(world().tasks().CountRunning(car), running) << "the first wind-down was stopped through its handle";
    ASSERT_TRUE(StepUntil(4.0, [&] { return car->sprintTime == 0.0f && Race().speed <= normal; }));
    EXPECT_FLOAT_EQ(Race().speed, normal);
}

TEST_F(ControllerSprintTest, WithoutAChaseCameraTheSprintWindsDownAtOnce) {
    engine::Object::Destroy(CameraFollow::Instance()->gameObject());
    // The destroyed camera is gone after a frame, and the next check confirms that Instance() no
    // longer returns it.
    StepFrames(1);
    ASSERT_EQ(CameraFollow::Instance(), nullptr);
    const float normal = Race().GetSpeedWithoutEffects();
    car->Sprint(7.0f, 5.0f);
    // Five seconds were asked for, yet half a second is enough for speed, time and lights to be
    // back: without the camera the sprint does not wait for its duration.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Race().speed, normal);
    EXPECT_EQ(car->sprintTime, 0.0f);
    EXPECT_FALSE(PoliceLightsOn());
}

}  // namespace
