/*
 * Checks the car's basic behaviour on the fixture's road: finding the ground, its box, driving,
 * falling, dying, tutorial slowing, head lights, ramp reset, wheels and the start of a race. Some
 * cases call one method directly after setting its inputs, while others step frames and let the
 * car's own update do the work. The shared race, run and road state feeds both kinds, so table
 * cases restore what the previous row changed. Two cases also compare the player's car with a
 * police car or a repeated trigger, to show that a behaviour belongs to the player or happens
 * once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarFixture;

class ControllerTest : public CarFixture {
protected:
    float Y() const { return car->transform()->position().y; }
};

// The floor is a box from lo to hi. Where the car is grounded, height equals hi.y; in the other
// rows it is not read.
struct GroundCase {
    const char* what;
    glm::vec3 lo, hi;
    const char* layer;
    bool grounded;
    float height;  // of the ground; the car is set 0.1 above it
};

TEST_F(ControllerTest, TheGroundRaysLookUnderTheCentreThenUnderTheFrontEdgeOnTheGroundLayersOnly) {
    // The car's box reaches 1.75 ahead of its centre, so a floor starting at z = 1 is met by the
    // front ray alone, while one ending at z = -1 is met by neither. A top at 0.3 is found
    // although the box bottom is at 0.1, so the rays start above the bottom. A top at -0.15 lies
    // 0.25 below the car and is out of reach.
    const GroundCase cases[] = {
        {"under the centre", {-2, -1, -5}, {2, 0, 5}, "Floor", true, 0.0f},
        {"under the front edge only", {-2, -1, 1}, {2, 0, 5}, "Floor", true, 0.0f},
        {"behind the centre only", {-2, -1, -5}, {2, 0, -1}, "Floor", false, 0.0f},
        {"higher than the box bottom", {-2, -1, -5}, {2, 0.3f, 5}, "Floor", true, 0.3f},
        {"just out of reach", {-2, -1, -5}, {2, -0.15f, 5}, "Floor", false, 0.0f},
        {"not on a ground layer", {-2, -1, -5}, {2, 0, 5}, "Default", false, 0.0f},
    };
    // The fixture's road would otherwise be found in the rows that expect no ground.
    road->SetActive(false);
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* floor = MakeFloor(c.lo, c.hi, c.layer);
        car->transform()->SetPosition({0.0f, 0.1f, 0.0f});
        // The ground is looked up first, because SetCharacterToGround places the car by the height
        // this call stores: ground at 0.3 puts the car at 0.4.
        car->UpdateGroundInfo();
        car->SetCharacterToGround();
        EXPECT_EQ(car->IsGrounded(), c.grounded);
        if (c.grounded) {
            EXPECT_FLOAT_EQ(car->GetGroundHeight(), c.height);
            EXPECT_EQ(car->GetGround(), floor->transform());
            EXPECT_NEAR(Y(), c.height + 0.1f, 1e-5f);
        } else {
            // nullFloat is the mark for no ground and must not be used as a height.
            EXPECT_EQ(car->GetGroundHeight(), car->nullFloat);
            EXPECT_EQ(car->GetGround(), nullptr);
            EXPECT_FLOAT_EQ(Y(), 0.1f) << "no ground leaves the car where it is";
        }
        // Switched off so that the next row's rays cannot hit this floor.
        floor->SetActive(false);
    }
}

TEST_F(ControllerTest, TheBoxQueriesFollowTheCarsScaleAndInsideBoundsIsStrict) {
    // Doubling x doubles the width from 1.5 to 3 and leaves height and length alone.
    car->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_EQ(car->GetBoxSize(), glm::vec3(3.0f, 1.3f, 3.5f));
    EXPECT_EQ(car->GetBoxHalfSize(), glm::vec3(1.5f, 0.65f, 1.75f));
    // The centre is given without the car's position: 0.65 - 0.65 would put the bottom at 0, while
    // GetBoxMin, which includes the position, gives 0.1.
    EXPECT_EQ(car->GetBoxCenter(), glm::vec3(0.0f, 0.65f, 0.0f));
    const glm::vec3 lo = car->GetBoxMin();
    const glm::vec3 hi = car->GetBoxMax();
    EXPECT_NEAR(hi.x, 1.5f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.1f, 1e-5f);
    EXPECT_NEAR(hi.z, 1.75f, 1e-5f);
    EXPECT_TRUE(car->InsideBounds(1.49f, 0.7f, 1.7f));
    EXPECT_FALSE(car->InsideBounds(hi.x, 0.7f, 0.0f)) << "a point on the face is not inside";
    EXPECT_FALSE(car->InsideBounds(0.0f, 0.7f, hi.z + 0.01f));
}

TEST_F(ControllerTest, DrivingRollsOnTheRoadAtTheRaceSpeedAndStandsStillWhilePaused) {
    Race().speed = 12.0f;
    StepFrames(60);
    // 12 units a second over 60 frames make 12 units; a frame covers 0.2, so the tolerance allows
    // for one frame more or less.
    EXPECT_NEAR(car->transform()->position().z, 12.0f, 0.3f);
    EXPECT_NEAR(Y(), 0.1f, 1e-5f) << "grounded, the car neither sinks nor floats";
    EXPECT_FLOAT_EQ(car->speedMove, 12.0f);
    Race().pause = true;
    const glm::vec3 held = car->transform()->position();
    StepFrames(30);
    EXPECT_EQ(car->transform()->position(), held);
}

TEST_F(ControllerTest, ACarThatLeavesTheRoadFallsAndDiesOnceBelowMinusFiveWithItsLifeLeft) {
    int deaths = 0;
    car->OnPlayerDead.Add([&] { ++deaths; });
    car->transform()->SetPosition({0.0f, 0.1f, 960.0f});  // past the road's end
    StepSeconds(1.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(car->updateAction);
    // The life is still above zero, so it was the height and not a lost life that started the
    // death.
    EXPECT_GT(Race().life, 0.0f);
    EXPECT_LE(car->transform()->position().y, Controller::kFallLimitY);
    // The car is still below the limit during this second, so a check without a latch would count
    // more deaths.
    StepSeconds(1.0);
    EXPECT_EQ(deaths, 1) << "the sequence starts once";
}

TEST_F(ControllerTest, ALifeLostWhilePausedStartsTheDeathInTheNextFrameOnce) {
    int deaths = 0;
    car->OnPlayerDead.Add([&] { ++deaths; });
    Race().pause = true;
    // The life is taken directly while the race is paused, which shows that the death check runs
    // in spite of the pause.
    Race().life = 0.0f;
    StepFrames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(car->updateAction);
    StepFrames(30);
    EXPECT_EQ(deaths, 1);
}

// The first three flags set the scene; slow and inputOn are what UpdateSpeed should leave behind.
struct TutorialCase {
    const char* what;
    bool obstacleNear;
    bool jumpStep;
    bool jumping;
    bool slow;
    bool inputOn;  // only the jump step switches input
};

TEST_F(ControllerTest, TheTutorialSlowsNearItsObstacleAndItsJumpStepSteersOnlyThenAndBeforeTheJump) {
    // In the jump step, input is on only with the obstacle near and the car not yet jumping.
    // Another step leaves it as EnableInput set it, which is why its row without an obstacle still
    // expects input.
    const TutorialCase cases[] = {
        {"no obstacle, jump step", false, true, false, false, false},
        {"obstacle near, jump step", true, true, false, true, true},
        {"obstacle near, jump step, in the air", true, true, true, false, false},
        {"obstacle near, another step", true, false, false, true, true},
        {"no obstacle, another step", false, false, false, false, true},
    };
    Run().SetTutorial(true);
    Run().tutorialSteps.resize(2);
    Run().tutorialSteps[0].id_NeverChange = "swipe";
    Run().tutorialSteps[1].id_NeverChange = "jump";
    Item* obstacle = MakeItem(Item::TypeItem::Obstacle, {0.0f, 0.5f, 4.0f}, {1.0f, 1.0f, 1.0f});
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first so that a row starts with the obstacle unlisted and it is never listed
        // twice.
        Road().GetActiveObstacles().Remove(obstacle->gameObject());
        if (c.obstacleNear) Road().GetActiveObstacles().Add(obstacle->gameObject());
        Run().tutorialStep = c.jumpStep ? 1 : 0;
        car->isJump = c.jumping;
        // Input is switched on before the call, so a row that finds it off knows that UpdateSpeed
        // did it.
        car->EnableInput();
        Race().starterSpeed = 5.0f;
        // Restored for each row, since a slowed row leaves 4.5 behind and the next would start
        // from that.
        Race().speed = 5.0f;
        car->UpdateSpeed();
        EXPECT_FLOAT_EQ(Race().speed, c.slow ? 4.5f : 5.0f);
        EXPECT_FLOAT_EQ(car->speedMove, Race().speed);
        EXPECT_EQ(car->keyInput, c.inputOn);
        EXPECT_EQ(car->touchInput, c.inputOn);
    }
}

TEST_F(ControllerTest, TheTutorialObstacleTestLooksFiveAheadOfTheFrontAndHalfALaneAside) {
    Run().SetTutorial(true);
    // The car's front is at z = 1.75, so a window of 5 ends at 6.75: a centre at 6 is within it
    // and one at 8 is beyond. Sideways, 1.0 still counts as in the way and 1.8, the next lane,
    // does not.
    struct Case {
        const char* what;
        glm::vec3 centre;
        Item::TypeItem kind;
        bool near;
    } const cases[] = {
        {"in the lane, 4 ahead", {0.0f, 0.5f, 6.0f}, Item::TypeItem::Obstacle, true},
        {"beyond the window", {0.0f, 0.5f, 8.0f}, Item::TypeItem::Obstacle, false},
        {"overlapping half a lane aside", {1.0f, 0.5f, 4.0f}, Item::TypeItem::Obstacle, true},
        {"in the next lane", {1.8f, 0.5f, 4.0f}, Item::TypeItem::Obstacle, false},
        {"a barricade is not the tutorial's", {0.0f, 0.5f, 4.0f}, Item::TypeItem::Obstacle_Barricade, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* it = MakeItem(c.kind, c.centre, {0.6f, 1.0f, 1.0f});
        Road().GetActiveObstacles().Add(it->gameObject());
        EXPECT_EQ(car->IsTutorialObstacleNear(), c.near);
        // Any sprint time above zero turns the search off, even for the rows that were near a
        // moment ago; it goes back to zero before the next row.
        car->sprintTime = 1.0f;
        EXPECT_FALSE(car->IsTutorialObstacleNear()) << "not while sprinting";
        car->sprintTime = 0.0f;
        Road().GetActiveObstacles().Remove(it->gameObject());
    }
}

TEST_F(ControllerTest, HeadLightsFollowTheNightOnceASecondAndFlickerWhileSprinting) {
    engine::GameObject* light = Make("HeadLight");
    car->headLights = {light};
    SettingMaterial* look = Make("Look")->AddComponent<SettingMaterial>();
    look->brightness = 2.78f;
    // Slightly longer than the one-second interval, so at least one check has run by now.
    StepSeconds(1.1);
    EXPECT_FALSE(light->activeSelf()) << "by day the once-a-second check puts them off";
    look->brightness = 1.0f;
    StepSeconds(0.5);
    // With checks at about 1 s and 2 s, this sample at 1.6 s still sees the old state, and the
    // look at 2.2 s sees the new one.
    const bool afterHalfASecond = light->activeSelf();
    StepSeconds(0.6);
    EXPECT_TRUE(light->activeSelf()) << "by night they come on at the next check";
    EXPECT_FALSE(afterHalfASecond) << "the check runs at most once a second";

    car->sprintTime = 10.0f;
    int flips = 0;
    bool last = light->activeSelf();
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        if (light->activeSelf() != last) ++flips;
        last = light->activeSelf();
    }
    // Phases of 6 frames give 10 flips in 60 frames; if a phase takes 7 frames, there are 8.
    EXPECT_GE(flips, 8) << "0.1 s phases over a second";
    EXPECT_LE(flips, 10);
}

TEST_F(ControllerTest, APoliceCarGetsNoneOfThePlayersOwnBehaviour) {
    // The police car stands exactly on the obstacle, so its empty result comes from the kind of
    // car and not from the distance. The player's car is then moved to the same spot and finds it.
    auto* police = MakeCar<ControllerEnemyRandom>("Police", {0.0f, 0.1f, 20.0f});
    Item* obstacle = MakeItem(Item::TypeItem::Obstacle, {0.0f, 0.5f, 20.0f}, {1.0f, 1.0f, 1.0f});
    Road().GetActiveObstacles().Add(obstacle->gameObject());
    EXPECT_EQ(police->ObstacleInsideBounds(), nullptr) << "the crash search is the player's";
    car->transform()->SetPosition({0.0f, 0.1f, 20.0f});
    EXPECT_EQ(car->ObstacleInsideBounds(), obstacle);

    const glm::vec3 before = police->transform()->position();
    police->InitPlayer();
    EXPECT_EQ(police->transform()->position(), before) << "InitPlayer is the player's";
    EXPECT_FALSE(police->updateAction);
}

TEST_F(ControllerTest, RampResetLevelsTheCarPutsItsBoxBottomOnTheGroundAndClearsTheRamp) {
    car->transform()->SetPosition({0.5f, 0.4f, 3.0f});
    car->transform()->SetEulerAngles({-12.0f, 20.0f, 0.0f});
    car->groundHeight = 0.25f;
    // All the ramp flags are raised, including combinations a drive may not produce, so that a
    // flag the reset forgets shows up.
    car->rampIn = car->rampOut = car->rampCancel = car->jumpedOffRamp = car->rampPlatformOut = true;
    car->parabDir = {0.0f, 0.2f, 0.0f};
    car->shadow->gameObject()->SetActive(false);
    car->RampReset();
    EXPECT_EQ(car->transform()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(car->transform()->position(), glm::vec3(0.5f, 0.25f, 3.0f)) << "no ground offset, x and z kept";
    EXPECT_FALSE(car->IsRamp());
    EXPECT_FALSE(car->rampCancel || car->jumpedOffRamp || car->rampPlatformOut);
    EXPECT_EQ(car->parabDir, glm::vec3(0.0f));
    EXPECT_TRUE(car->shadow->gameObject()->activeSelf());
    // With the no-ground mark the reset must keep the height, or the car would be moved to the
    // mark's value.
    car->groundHeight = car->nullFloat;
    car->RampReset();
    EXPECT_FLOAT_EQ(Y(), 0.25f) << "without ground the height stays";
}

TEST_F(ControllerTest, TheRaceAnimationSpeedTurnsTheWheelsOrStopsThem) {
    WheelRotation* wheel = Make("Wheel", car->model)->AddComponent<WheelRotation>();
    // Called after the wheel is attached, so that the car can find it among the model's parts.
    car->InitModel();
    car->UpdateAnimationSpeed(2.0f);
    EXPECT_TRUE(wheel->rotate);
    EXPECT_FLOAT_EQ(wheel->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(car->GetAnimationSpeed(), 2.0f);
    car->UpdateAnimationSpeed(0.0f);
    // A speed of zero switches the rotation off instead of leaving it on at zero speed.
    EXPECT_FALSE(wheel->rotate);
}

TEST_F(ControllerTest, TheCarWaitsForTheRaceToBeInitialisedAndStartsAtHeightPointOne) {
    car->shadow->SetLocalPosition({0.0f, 3.0f, 0.0f});
    car->shadow->gameObject()->SetActive(false);
    // Switched off first, so that updateAction being on later can only come from the start of the
    // race.
    car->DisableUpdateAction();
    car->transform()->SetPosition({0.0f, 0.7f, 3.0f});
    Run().initialized = false;
    car->StartRace();
    StepFrames(5);
    EXPECT_FALSE(car->updateAction);
    // The waiting start notices the flag within one frame, then lowers the car from 0.7 to 0.1 and
    // restores the shadow.
    Run().initialized = true;
    StepFrames(1);
    EXPECT_TRUE(car->updateAction);
    EXPECT_FLOAT_EQ(Y(), 0.1f);
    EXPECT_EQ(car->directInput, Controller::DirectionInput::Null);
    EXPECT_EQ(car->shadow->localPosition(), glm::vec3(0.0f)) << "the shadow is back where it was made";
    EXPECT_TRUE(car->shadow->gameObject()->activeSelf());
}

}  // namespace
