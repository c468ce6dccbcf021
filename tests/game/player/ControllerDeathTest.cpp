/*
 * Follows the car through a crash: the throw by physics, the wait, the save-me offer, and then
 * either the end of the race or the return to the track. Tests of the whole course kill the car,
 * start its death coroutine and step frames, timing what happens in game time from the death.
 * Tests of the throw call EnablePhysics and DisablePhysics directly; these two act as a switch, so
 * repeating either one changes nothing. The remaining tests cover the slide back, the shadow of
 * the dead car and the blinking after a revival.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleType.h"
#include "game/ui/GUIController.h"
#include "tests/support/CarRaceFixture.h"

namespace {

// Adds to the race fixture what the death tests share: access to the body, the state of the offer,
// and a death that marks its own time.
class ControllerDeathTest : public testing_support::CarRaceFixture {
protected:
    engine::Rigidbody* Body() { return car->GetComponent<engine::Rigidbody>(); }
    bool OfferShown() { return GUIController::Instance()->panelSaveMe->activeSelf(); }
    // The car dies now; game time of the death.
    double Die() {
        // The fixture's kill comes first, then the car's own death sequence is started. No frame
        // passes before the time is taken, so waits are measured from the very start of the
        // sequence.
        KillPlayer();
        car->StartCoroutine(car->Dead());
        return engine::Time::timeAsDouble();
    }
    // Compares by component with a small tolerance, since glm's own equality is exact.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

constexpr double kFrame = 1.0 / 60.0;

struct OfferCase {
    const char* name;
    // Zero means no pause at all.
    double pauseFrom;  // seconds after the death; the offer's count-down then stands still for one second
    // Seconds after the death. Without a pause that is 2 until the offer, 3 of count-down and a
    // tenth more, 5.1 in all; a pause of one second moves it to 6.1.
    double endsAt;
};

class SaveMeOfferTest : public ControllerDeathTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SaveMeOfferTest, TheOfferComesAfterTwoSecondsAndTheRaceEndsATenthAfterItsDeadline) {
    const OfferCase& row = GetParam();
    int deaths = 0;
    car->OnPlayerDead.Add(car, [&] { ++deaths; });
    std::optional<double> endedAt;
    Run().OnGameFinished.Add(car, [&] { endedAt = engine::Time::timeAsDouble(); });
    // Time left on three boosters at the moment of death; the sum checked at the end shows that it
    // was cleared.
    car->sprintTime = car->magnetTime = car->shieldTime = 3.0f;
    const double diedAt = Die();
    std::optional<double> offerAt;
    // For 2.5 seconds this is frame 150, half a second into the offer; the count-down resumes at
    // frame 210.
    const int pauseFrame = static_cast<int>(row.pauseFrom * 60.0);
    // The limit of eight seconds lies beyond both expected ends, so a race that does not end fails
    // the test instead of hanging it.
    for (int frame = 0; !endedAt && frame < 8 * 60; ++frame) {
        if (pauseFrame > 0 && frame == pauseFrame) Run().PauseSaveMeCountDown();
        if (pauseFrame > 0 && frame == pauseFrame + 60) Run().ResumeSaveMeCountDown();
        StepFrames(1);
        // Takes the first frame in which the offer shows. This one is kept relative to the death,
        // while endedAt holds absolute game time.
        if (!offerAt && OfferShown()) offerAt = engine::Time::timeAsDouble() - diedAt;
    }
    // Has to stop the test here, as the lines below read both optionals.
    ASSERT_TRUE(offerAt && endedAt);
    EXPECT_NEAR(*offerAt, 2.0, kFrame);
    EXPECT_NEAR(*endedAt - diedAt, row.endsAt, kFrame + 1e-6);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(car->PhysicsEnabled());
    EXPECT_EQ(car->sprintTime + car->magnetTime + car->shieldTime, 0.0f);
    EXPECT_FALSE(GUIController::Instance()->pauseBttEnabled);
}

// The row names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Waits, SaveMeOfferTest,
                         ::testing::Values(OfferCase{"NoPause", 0.0, 5.1}, OfferCase{"CountDownPausedForASecond", 2.5, 6.1}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerDeathTest, InTheTutorialTheCarIsRevivedAfterTwoSecondsWithoutAnOffer) {
    Run().tutorial = true;
    std::optional<double> revivedAt;
    Run().OnPlayerUsedSaveMe.Add(car, [&] { revivedAt = engine::Time::timeAsDouble(); });
    bool offered = false;
    const double diedAt = Die();

    // Looks after each frame, so an offer that appeared for a moment and went away again would be
    // caught too. Without a revival the loop gives up after four seconds.
    while (!revivedAt && engine::Time::timeAsDouble() - diedAt < 4.0) {
        StepFrames(1);
        offered = offered || OfferShown();
    }

    ASSERT_TRUE(revivedAt);
    EXPECT_NEAR(*revivedAt - diedAt, 2.0, kFrame);
    EXPECT_FALSE(offered);
    EXPECT_TRUE(car->updateAction);
}

struct Throw {
    const char* label;
    glm::vec3 hitDir;
    float yaw;
    float spin;  // sign of the turn about z
};

// The throw reverses the hit in x and z and adds a fixed lift: a hit of (-0.6, 0, 0.8) gives (0.6,
// 1, -0.8) times forceMag. The spin goes by the side of the hit; with none, as in the head-on
// rows, the heading decides, and a yaw of 350 counts as a little left.
TEST_F(ControllerDeathTest, TheCrashThrowsAgainstTheHitAndSpinsBySideAndHeading) {
    const Throw rows[] = {
        {"head-on, heading straight", {0, 0, 1}, 0, +1},
        {"head-on, heading a little left", {0, 0, 1}, 350, -1},
        {"hit from the right", {-0.6f, 0, 0.8f}, 0, -1},
        {"hit from the left, heading a little right", {0.6f, 0, 0.8f}, 10, +1},
        {"no direction", {0, 0, 0}, 0, +1},
    };
    for (const Throw& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row must start with crash physics off, because a second EnablePhysics would be
        // ignored.
        car->DisablePhysics();
        car->transform()->SetEulerAngles({0, row.yaw, 0});
        car->hitDir = row.hitDir;
        // Set after DisablePhysics, which puts the torque back to its default.
        car->torqueMag = {0, 0, 2};

        car->EnablePhysics();

        ASSERT_TRUE(car->PhysicsEnabled());
        EXPECT_FALSE(car->GetBoxCollider()->isTrigger);
        EXPECT_TRUE(Body()->useGravity);
        ExpectNear(Body()->velocity(), glm::vec3(-row.hitDir.x, 1.0f, -row.hitDir.z) * car->forceMag);
        // Multiplying by the expected sign makes one check serve both turns: the product is
        // positive when the directions agree.
        EXPECT_GT(Body()->angularVelocity().z * row.spin, 0.0f);
    }
}

TEST_F(ControllerDeathTest, ACarCrashedInsideAnObstacleIsLiftedOntoItAndThrownHigher) {
    struct Row {
        const char* label;
        bool stuck;
        float up;
        float y;  // the car's height after the throw
    };
    // On the road the car keeps its height of 0.1 and is thrown up with factor 1. In the bus,
    // whose top is at 1, it is set to 2 and thrown with factor 3.
    for (const Row& row : {Row{"on the open road", false, 1, 0.1f}, Row{"inside a bus", true, 3, 2.0f}}) {
        SCOPED_TRACE(row.label);
        car->DisablePhysics();
        car->transform()->SetPosition({40, 0.1f, 20});
        if (row.stuck) {
            // Its top at y 1; its origin inside the car's box.
            engine::GameObject* bus = MakeZone("Bus", {40, 0.5f, 20}, {2, 1, 4}, 0, "Item");
            bus->AddComponent<Item>()->boxCol = bus->GetComponent<engine::BoxCollider>();  // before its Start finds it
            PatternSystem::Instance()->AddActiveObstacle(bus);
        }
        // Without a direction the throw has only its upward part, which leaves the factor to be
        // read straight from the velocity.
        car->hitDir = {0, 0, 0};

        car->EnablePhysics();

        EXPECT_NEAR(car->transform()->position().y, row.y, 1e-4f);
        ExpectNear(Body()->velocity(), {0, row.up * car->forceMag, 0});
    }
}

TEST_F(ControllerDeathTest, ACarIsThrownOnceAndTheNextCrashStartsFromRest) {
    car->hitDir = {0, 0, 1};
    car->forceMag = 2.0f;
    car->EnablePhysics();
    car->EnablePhysics();
    // With forceMag 2 one throw gives (0, 2, -2); a second throw added to it would have doubled
    // that.
    ExpectNear(Body()->velocity(), {0, 2, -2});

    // Gives the body some fall and spin, which the next throw must not inherit.
    FixedSteps(10);  // falling and spinning
    car->DisablePhysics();
    EXPECT_TRUE(car->GetBoxCollider()->isTrigger);
    EXPECT_TRUE(Body()->isKinematic);
    EXPECT_FALSE(Body()->useGravity);
    // The force of 2 was good for one crash; leaving crash physics restores the defaults for the
    // next.
    EXPECT_EQ(car->forceMag, car->forceMagDefault);
    EXPECT_EQ(car->torqueMag, car->torqueMagDefault);
    car->DisablePhysics();

    car->EnablePhysics();
    ExpectNear(Body()->velocity(), glm::vec3(0, 1, -1) * car->forceMagDefault);
}

// An obstacle that counts how often its ramp ground is re-armed.
class RampGroundObstacle : public ObstacleType {
public:
    int rearmed = 0;
    void EnableRampGround() override { ++rearmed; }
};

// Three calls of DisablePhysics give one re-arming. The first finds physics off, the second really
// leaves it, and the third finds it off again.
TEST_F(ControllerDeathTest, LeavingCrashPhysicsRearmsTheRampGroundOfTheLastObstacleTouched) {
    auto* obstacle = Make("Bus")->AddComponent<RampGroundObstacle>();
    car->obstacleHit = obstacle->transform();

    car->DisablePhysics();
    car->EnablePhysics();
    car->DisablePhysics();
    car->DisablePhysics();

    EXPECT_EQ(obstacle->rearmed, 1);
}

TEST_F(ControllerDeathTest, TheDyingCarSlidesBackHalfAUnit) {
    // With no hit direction a throw has no backward part, so the change in z is the slide's own.
    car->hitDir = {0, 0, 0};
    const float z0 = car->transform()->position().z - 0.5f;
    Die();

    StepFrames(1);
    // The slide must begin at once but gently: more than nothing and less than a tenth of the way
    // in the first frame.
    const float firstStep = z0 + 0.5f - car->transform()->position().z;
    StepSeconds(2.5);

    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 0.05f);
    // The car may stop just short of the half unit but must not pass it.
    EXPECT_GE(car->transform()->position().z, z0);
    EXPECT_LT(car->transform()->position().z - z0, 0.05f);
}

TEST_F(ControllerDeathTest, TheDeadShadowLiesOnTheGroundWhileTheCarIsUpright) {
    struct Row {
        const char* label;
        glm::vec3 modelEuler;
        bool shown;
    };
    for (const Row& row : {Row{"upright, turned", {10, 30, 0}, true}, Row{"on its roof", {180, 0, 0}, false}}) {
        SCOPED_TRACE(row.label);
        // Switched on again for each row, so that a hidden shadow is the result of this row's
        // update.
        car->shadow->gameObject()->SetActive(true);
        car->model->SetEulerAngles(row.modelEuler);
        car->groundHeight = 0.4f;
        const glm::vec3 before = car->shadow->position();

        car->UpdateDeadShadow();

        EXPECT_EQ(car->shadow->gameObject()->activeSelf(), row.shown);
        if (!row.shown) continue;
        // The shadow lies 0.05 above the ground height of 0.4, keeps its x and z, and takes the
        // model's turn about y but not its tilt of 10 degrees.
        ExpectNear(car->shadow->position(), {before.x, 0.45f, before.z});
        EXPECT_NEAR(car->shadow->eulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(car->shadow->eulerAngles().y, car->model->eulerAngles().y, 1e-3f);
    }
}

TEST_F(ControllerDeathTest, ASaveMeBringsTheCarBackToTheSaveMeStartBlinkingForASecondAndAHalf) {
    // These flags, the left lane and the slanted hit are leftovers of the old run that the revival
    // has to clear.
    car->isShield = car->isTunnel = car->isJump = true;
    car->positionStand = Controller::Position::Left;
    car->hitDir = {0.3f, 0, 1};
    Die();
    StepSeconds(2.5);  // the offer is up
    ASSERT_TRUE(OfferShown());

    Run().SaveMe();
    const double savedAt = engine::Time::timeAsDouble();

    // Read before another frame is stepped: place, lane, flags and physics are restored within the
    // SaveMe call itself.
    const glm::vec3 at = car->transform()->position();
    EXPECT_FLOAT_EQ(at.x, Run().posStartSaveMe.x);
    EXPECT_FLOAT_EQ(at.y, 0.1f);
    EXPECT_FLOAT_EQ(at.z, Run().posStartSaveMe.z);
    EXPECT_EQ(car->positionStand, Controller::Position::Middle);
    EXPECT_FALSE(car->isShield || car->isTunnel || car->isJump);
    EXPECT_FALSE(car->PhysicsEnabled());
    EXPECT_EQ(car->forceMag, car->forceMagDefault);
    EXPECT_TRUE(car->updateAction);

    // Each frame: whether the car shows, and when it last changed.
    std::vector<double> changes;
    bool shown = body->enabled();
    EXPECT_TRUE(shown);
    while (engine::Time::timeAsDouble() - savedAt < 2.0) {
        StepFrames(1);
        // Both renderers have to blink in step, or half of the car would stay visible.
        EXPECT_EQ(body->enabled(), cabin->enabled());
        if (body->enabled() != shown) {
            shown = body->enabled();
            changes.push_back(engine::Time::timeAsDouble() - savedAt);
        }
    }
    EXPECT_TRUE(shown);
    ASSERT_GE(changes.size(), 10u);
    EXPECT_LE(changes.back(), 1.3 + kFrame);
    // A phase lasts a tenth of a second plus one frame, seven frames in all. The last interval is
    // left out of the check, as is the wait before the first change.
    for (std::size_t i = 1; i + 1 < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.1 + kFrame, kFrame / 2);
    // The offer's end no longer comes.
    EXPECT_TRUE(Race().isPlaying);
}

TEST_F(ControllerDeathTest, ABlinkCutShortLeavesTheCarVisible) {
    car->StartCoroutine(car->Flashing());
    while (body->enabled()) StepFrames(1);

    // Switched off while the blink has the car hidden, so the blink cannot go on to show it again;
    // cutting it short must do that itself.
    car->gameObject()->SetActive(false);

    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(cabin->enabled());
}

}  // namespace
