/*
 * Checks the two effects that a police car carries, one for a crash and one for landing, and when
 * each is shown and hidden. The tests switch them on directly through EnableCrash and
 * EnableFallRamp, or let the car do it by landing or by running into an obstacle. Each effect
 * hides itself after its own duration, so the timing tests step the game to moments just before
 * and just after that point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyParticlesController.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;

// The effects of a shipped random police car standing in the middle lane.
class EnemyParticlesControllerTest : public testing_support::PoliceFixture {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use effects
    // without checking it for null.
    void SetUp() override {
        PoliceFixture::SetUp();
        Place(Police(0), P::Middle, kPlayerZ + 20.0f);
        effects = Police(0).enemyParticles;
        ASSERT_NE(effects, nullptr) << "the car finds its own effects";
    }
    EnemyParticlesController* effects = nullptr;
};

TEST_F(EnemyParticlesControllerTest, TheDurationsAreTheParticleSystemsAndBothEffectsStartHidden) {
    EXPECT_FLOAT_EQ(effects->crashDuration, 0.8f);
    EXPECT_FLOAT_EQ(effects->fallRampDuration, 0.9f);
    EXPECT_FALSE(effects->crash->activeSelf());
    EXPECT_FALSE(effects->fallRamp->activeSelf());
}

// A front crash ignores where the obstacle is. A side crash uses crashSidePos for an obstacle to
// the right and the same position with x negated for one to the left. An obstacle level with the
// car gives no side, and the effect stays where it was.
TEST_F(EnemyParticlesControllerTest, TheCrashIsPlacedInFrontOrOnTheSideThatWasHit) {
    struct Case {
        const char* what;
        bool front;
        float obstacleX;
        glm::vec3 expected;
    };
    const glm::vec3 side = effects->crashSidePos;
    const glm::vec3 earlier{0.3f, 0.2f, 0.1f};
    const std::vector<Case> cases = {
        {"front", true, 5.0f, effects->crashFrontPos},
        {"side, obstacle on the right", false, 1.0f, side},
        {"side, obstacle on the left", false, -1.0f, {-side.x, side.y, side.z}},
        {"side, obstacle level with the car", false, 0.0f, earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put at a position that no rule produces, so an effect that was left alone can be told
        // from one that was placed.
        effects->crash->transform()->SetLocalPosition(earlier);
        effects->EnableCrash({c.obstacleX, 0.0f, kPlayerZ + 21.0f}, c.front, true, true);
        EXPECT_TRUE(effects->crash->activeSelf());
        EXPECT_EQ(effects->crash->transform()->localPosition(), c.expected);
    }
}

// With a duration of 0.8 the second crash comes at 0.4. The first check is at 0.9, after the first
// crash's end at 0.8 but before the new end at 1.2; the last is at 1.3, after both.
TEST_F(EnemyParticlesControllerTest, ASecondCrashRestartsTheEffectForItsFullDuration) {
    const float d = effects->crashDuration;
    effects->EnableCrash(glm::vec3(0.0f), true, false, false);
    StepSeconds(d * 0.5);
    effects->EnableCrash(glm::vec3(0.0f), true, false, false);
    StepSeconds(d * 0.5 + 0.1);
    EXPECT_TRUE(effects->crash->activeSelf()) << "the first crash's switch-off was cancelled";
    StepSeconds(d * 0.5);
    EXPECT_FALSE(effects->crash->activeSelf());
}

TEST_F(EnemyParticlesControllerTest, TheLandingShowsForItsDurationAndTheCarFindsItOnALanding) {
    ControllerEnemyRandom& car = Police(0);
    car.obstacleFall = true;  // coming down off a raised obstacle, now on the ground
    car.isGrounded = true;
    car.t = 0.5f;
    // Nothing here calls EnableFallRamp: the car itself has to notice that a fall has ended on the
    // ground and show the effect.
    car.UpdateObstacleFall();
    EXPECT_TRUE(effects->fallRamp->activeSelf());
    // With a duration of 0.9 the checks fall at 0.8 and 0.95, on either side of the end.
    StepSeconds(effects->fallRampDuration - 0.1);
    EXPECT_TRUE(effects->fallRamp->activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(effects->fallRamp->activeSelf());
}

TEST_F(EnemyParticlesControllerTest, ACarThatRunsIntoAnObstacleShowsItsCrash) {
    ClearRoad();
    ObstacleType& obstacle = Lay(Item::TypeItem::Obstacle, {0.0f, 0.0f, kPlayerZ + 21.5f});
    // Goes through the obstacle's own contact code, so the stop, the effect and its place all
    // follow from one hit. The obstacle is straight ahead in the same lane, hence the front
    // position.
    obstacle.ItemGet(&Police(0));
    EXPECT_FALSE(Police(0).IsRunning());
    EXPECT_TRUE(effects->crash->activeSelf());
    EXPECT_EQ(effects->crash->transform()->localPosition(), effects->crashFrontPos);
}

// activeSelf is an object's own flag and does not change when its parent is hidden. Both effects
// must therefore be switched off themselves, or they would show again as soon as the car is
// enabled.
TEST_F(EnemyParticlesControllerTest, HidingTheCarTakesItsEffectsWithIt) {
    effects->EnableCrash(glm::vec3(0.0f), true, false, false);
    effects->EnableFallRamp();
    Police(0).Disable();
    Police(0).EnableAt(Run().posStartEnemies);
    EXPECT_FALSE(effects->crash->activeSelf());
    EXPECT_FALSE(effects->fallRamp->activeSelf());
}

}  // namespace
