/*
 * Checks a ball that stands kinematic at its start mark until the player's car comes within a set
 * distance behind it, then is released and kicked. The fixture makes the car, BallAt builds a ball
 * under a block, and CarTo moves the car and runs frames so the ball can react; the tests then
 * read throwed and the rigid body. The fixture's body pointer belongs to the ball built last, so
 * the looping tests switch each ball off before building another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/track_contents/SoccerBall.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TrackFixture.h"

namespace {

// A ball on the roadside of a race, its start mark at (x, 1, 30) under a block at z 30.
class SoccerBallTest : public testing_support::TrackFixture {
protected:
    // The base fixture comes first because the physics subsystem is added to its world, and the
    // car is set as the run's player before the first frame runs.
    void SetUp() override {
        TrackFixture::SetUp();
        world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
        StepFrames(1);
    }
    // The collider and rigid body are added before SoccerBall, whose rb is expected to be that
    // same body. The fields are filled in after AddComponent but before any frame, so a caller
    // must step once before expecting the ball at its mark. For x = 4 the ball begins at (4.5, 3,
    // 32) and the mark is at (4, 1, 30).
    SoccerBall* BallAt(float x) {
        engine::GameObject* block = Make("Block");
        block->transform()->SetPosition({0.0f, 0.0f, 30.0f});
        engine::GameObject* mark = Make("StartMark", block->transform());
        mark->transform()->SetLocalPosition({x, 1.0f, 0.0f});
        engine::GameObject* ballObject = Make("Ball", block->transform());
        ballObject->transform()->SetLocalPosition({x + 0.5f, 3.0f, 2.0f});  // an editor slip the start corrects
        ballObject->AddComponent<engine::SphereCollider>();
        body = ballObject->AddComponent<engine::Rigidbody>();
        auto* ball = ballObject->AddComponent<SoccerBall>();
        ball->startPosition = mark->transform();
        ball->force = {6.0f, 4.0f, -3.0f};
        ball->distanceToPlayerForThrowing = 20.0f;
        return ball;
    }
    void CarTo(float z) {
        car->transform()->SetPosition({0.0f, 0.0f, z});
        StepFrames(2);
    }
    Controller* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(SoccerBallTest, ItWaitsStillAtItsMarkUntilTheCarComesWithinReachBehindIt) {
    SoccerBall* ball = BallAt(4.0f);
    StepFrames(1);
    EXPECT_EQ(ball->rb, body);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 4.0f);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 1.0f);
    EXPECT_FLOAT_EQ(ball->transform()->position().z, 30.0f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    // With the ball at z 30 and a reach of 20, a car at 5 is 25 behind and one at 9.9 is 20.1
    // behind.
    for (const float z : {5.0f, 9.9f, 30.0f, 31.0f}) {  // too far behind, level with it, past it
        CarTo(z);
        EXPECT_FALSE(ball->throwed) << "car at " << z;
    }
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 1.0f) << "kinematic, it does not fall";
    // Exactly 20 behind counts as within reach. The ball also stands 4 to the side, which would
    // make the straight-line distance more than 20, so only the distance along the road can
    // matter.
    CarTo(10.0f);
    EXPECT_TRUE(ball->throwed);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
}

TEST_F(SoccerBallTest, TheKickPointsAcrossTheRoadFromTheSideItStandsOn) {
    struct Case {
        float x;
        float expectedVx;
    };
    // The force has x = 6, and its sign is turned by the side: a ball at 4 leaves towards -x, one
    // at -4 towards +x, and one at 0 is treated like the left side.
    for (const Case c : {Case{4.0f, -6.0f}, Case{-4.0f, 6.0f}, Case{0.0f, 6.0f}}) {
        SoccerBall* ball = BallAt(c.x);
        // At z 0 the car is 30 behind, so the new ball gets its first frames without being thrown;
        // z 20 then brings it within reach.
        CarTo(0.0f);
        CarTo(20.0f);
        ASSERT_TRUE(ball->throwed) << c.x;
        // The kick acts as an impulse, hence the division by mass. The upward speed is only
        // checked for its sign because gravity may already have reduced it.
        EXPECT_NEAR(body->velocity().x, c.expectedVx / body->mass, 1e-3f) << "ball at x " << c.x;
        EXPECT_NEAR(body->velocity().z, -3.0f / body->mass, 1e-3f) << "ball at x " << c.x;
        EXPECT_GT(body->velocity().y, 0.0f) << "ball at x " << c.x;
        ball->gameObject()->SetActive(false);
        CarTo(0.0f);
    }
}

TEST_F(SoccerBallTest, EnablingAgainPutsAThrownBallBackStillAtItsMark) {
    SoccerBall* ball = BallAt(4.0f);
    CarTo(15.0f);
    ASSERT_TRUE(ball->throwed);
    StepFrames(20);
    ball->gameObject()->SetActive(false);
    // The car goes out of reach and no frame runs after the enabling, so the checks below see what
    // enabling alone has reset.
    car->transform()->SetPosition({0.0f, 0.0f, -50.0f});
    ball->gameObject()->SetActive(true);
    EXPECT_FALSE(ball->throwed);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(ball->transform()->localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(ball->transform()->localPosition().y, 1.0f);
}

// The ball falls on a solid box: tagged "Player" the hit knocks it up and forward, to the
// side the random draw picks; any other box only stops it.
TEST_F(SoccerBallTest, ASolidHitByThePlayerKnocksItOnwardToARandomSide) {
    struct Case {
        std::string tag;
        float draw;
        float expectedSide;  // 0: no knock
    };
    for (const Case& c : {Case{"Player", 0.7f, -1.0f}, Case{"Player", 0.3f, 1.0f}, Case{"Untagged", 0.7f, 0.0f}}) {
        SoccerBall* ball = BallAt(4.0f);
        // Without a kick the ball is merely released and drops, so any forward speed seen later
        // must come from the hit.
        ball->force = glm::vec3(0.0f);
        engine::GameObject* hitter = Make("Hitter");
        hitter->tag = c.tag;
        hitter->transform()->SetPosition({4.0f, -1.0f, 30.0f});  // the ball drops a metre onto it
        hitter->AddComponent<engine::BoxCollider>();
        testing_support::ScriptedRandom random;
        // The draw is queued before the car comes near, so it is ready when the ball lands: 0.7
        // sends it towards -x and 0.3 towards +x.
        random.Value(c.draw);
        CarTo(15.0f);
        bool knocked = false;
        // Stops at the first frame that shows the knock, before later contacts can change the
        // speed; an untagged box uses up all 60 frames.
        for (int frame = 0; frame < 60 && !knocked; ++frame) {
            StepFrames(1);
            knocked = body->velocity().z > 10.0f;
        }
        const std::string what = c.tag + " " + std::to_string(c.draw);
        EXPECT_EQ(knocked, c.expectedSide != 0.0f) << what;
        if (knocked) {
            // Multiplying by the side lets one check serve both directions: for side -1 the x
            // speed must be below -10.
            EXPECT_GT(body->velocity().x * c.expectedSide, 10.0f) << what;
        }
        ball->gameObject()->SetActive(false);
        hitter->SetActive(false);
        CarTo(0.0f);
    }
}

}  // namespace
