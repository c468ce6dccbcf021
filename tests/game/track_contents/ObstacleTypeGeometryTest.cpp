/*
 * Checks the geometric questions an obstacle answers about a car: whether it is hit from the front
 * or from above, where its back point lies, which way a hit points, and whether it is over the
 * car. Objects are placed by hand with boxes of known size, so each answer can be worked out from
 * the positions. SetUp makes one obstacle and one car which the cases of a test share, so each
 * case sets what its question reads. No frame runs between placing and asking, so movement and
 * physics cannot shift the values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/WorldFixture.h"

namespace {

// An obstacle whose box spans x -0.5..0.5, y 0..1 and z 9.5..10.5, and a car heading +z whose
// box is 1 wide, 1 high and 2 long around its position (z from position - 1 to position + 1).
class ObstacleTypeGeometryTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        obstacle = MakeObstacle(Item::TypeItem::Obstacle);
        engine::GameObject* body = Make("Car");
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 2.0f};
        car = body->AddComponent<Controller>();
    }
    ObstacleType* MakeObstacle(Item::TypeItem kind) {
        engine::GameObject* body = Make("Obstacle");
        body->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 1.0f};
        auto* made = body->AddComponent<ObstacleType>();
        made->itemType = kind;
        StepFrames(1);  // its start finds the box
        return made;
    }
    // Sets position and rotation together, so a yaw or pitch from an earlier case does not carry
    // over.
    void PlaceCar(const glm::vec3& position, float yaw = 0.0f) {
        car->transform()->SetPosition(position);
        car->transform()->SetEulerAngles({0.0f, yaw, 0.0f});
    }

    ObstacleType* obstacle = nullptr;
    Controller* car = nullptr;
};

TEST_F(ObstacleTypeGeometryTest, FrontHitByFacingOrByReachWithinTheObstaclesWidth) {
    struct Case {
        const char* what;
        glm::vec3 car;
        float yaw;
        // Handed to FrontHit as it stands and not derived from the car's yaw, so facing and reach
        // can be tested apart. As a float, 0.8 is slightly above the double 0.8.
        float dot;
        bool ramp;
        bool front;
    };
    // The near face is at z 9.5 and the car's box front 1 ahead of its position. At z 10 the front
    // is at 11, exactly 1.5 past the face, and still counts; at 10.1 it does not. A car at x 3 is
    // outside the width, so facing alone decides. With a yaw of 30 the rear of the car at x 0.8
    // lies at 0.8 - 0.5 = 0.3, inside the half width of 0.5.
    const std::vector<Case> cases = {
        {"box front exactly 1.5 past the near face", {0.0f, 0.0f, 10.0f}, 0.0f, 0.0f, false, true},
        {"1.6 past it, facing it at 0.7: a side hit", {0.0f, 0.0f, 10.1f}, 0.0f, 0.7f, false, false},
        {"a single-precision 0.8 counts as facing it", {3.0f, 0.0f, 10.0f}, 0.0f, 0.8f, false, true},
        {"beside it, facing it at 0.79", {3.0f, 0.0f, 10.0f}, 0.0f, 0.79f, false, false},
        {"only the rear within the width", {0.8f, 0.0f, 9.5f}, 30.0f, 0.0f, false, true},
        {"neither centre nor rear within the width", {1.2f, 0.0f, 9.0f}, 0.0f, 0.0f, false, false},
        {"a ramp obstacle is no wall", {0.0f, 0.0f, 9.0f}, 0.0f, 0.0f, true, false},
        {"yet facing a ramp obstacle still is", {0.0f, 0.0f, 9.0f}, 0.0f, 0.9f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar(c.car, c.yaw);
        // Set by hand, as these obstacles have no ramp child, and written in each case because
        // they share the obstacle.
        obstacle->isRamp = c.ramp;
        EXPECT_EQ(obstacle->FrontHit(car, c.dot), c.front);
    }
}

TEST_F(ObstacleTypeGeometryTest, AboveHitOnlyFromTheAirOrFromHigherGround) {
    struct Case {
        const char* what;
        bool grounded;
        float groundHeight;
        float carY;
        bool above;
    };
    // The car's box bottom is at its own y and the obstacle's top is at 1. A bottom level with the
    // top counts, 0.99 does not. On the ground, the height of that ground must be above 0.3 as
    // well; the float 0.3 is slightly larger than the double and so passes.
    const std::vector<Case> cases = {
        {"on the road, even with the box bottom at the top", true, 0.0f, 1.0f, false},
        {"on ground of 0.3 in single precision, which is above 0.3", true, 0.3f, 1.0f, true},
        {"on higher ground but lower than the top", true, 0.5f, 0.9f, false},
        {"in the air, box bottom at the top", false, 0.0f, 1.0f, true},
        {"in the air, box bottom below the top", false, 0.0f, 0.99f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar({0.0f, c.carY, 10.0f});
        // Written directly in place of a ground check, which holds because no frame runs before
        // the question.
        car->isGrounded = c.grounded;
        car->groundHeight = c.groundHeight;
        EXPECT_EQ(obstacle->AboveHit(car), c.above);
    }
}

TEST_F(ObstacleTypeGeometryTest, TheBackPointIsAheadOfTheCarInsideTheWidthElseTheObstacle) {
    ObstacleType* crossing = MakeObstacle(Item::TypeItem::Cross_Moving_Obstacle);
    // Moved sideways, so its box spans x 0 to 1 and the middle of its near face differs from the
    // plain obstacle's in x as well as in z.
    crossing->transform()->SetPosition({0.5f, 0.0f, 10.0f});
    struct Case {
        const char* what;
        ObstacleType* obstacle;
        float carX;
        glm::vec3 back;
    };
    // Inside the width the point takes the car's x and the obstacle's z, as in 0.25 and 10. These
    // coordinates are exact in binary, so the points can be compared without a tolerance.
    const std::vector<Case> cases = {
        {"inside the width: straight ahead of the car", obstacle, 0.25f, {0.25f, 0.0f, 10.0f}},
        {"outside: the obstacle itself", obstacle, 1.0f, {0.0f, 0.0f, 10.0f}},
        {"outside a crossing car: the middle of its near face", crossing, -1.0f, {0.5f, 0.0f, 9.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar({c.carX, 0.0f, 8.0f});
        EXPECT_EQ(c.obstacle->GetBackObs(car), c.back);
    }
}

TEST_F(ObstacleTypeGeometryTest, TheHitDirectionRunsFromTheCarsFrontAtTheCarsPitch) {
    PlaceCar({3.0f, 0.0f, 7.7f});  // the front point at (3, 0, 8.4)
    const glm::vec3 dir = obstacle->GetHitDir(car);
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-6f);
    // The car is outside the width, so the target is the obstacle at (0, 10) in x and z. From (3,
    // 8.4) that is (-3, 1.6) with a length of 3.4, which makes x about -0.88.
    EXPECT_NEAR(dir.x, -3.0f / glm::length(glm::vec2(3.0f, 1.6f)), 1e-5f);
    EXPECT_FLOAT_EQ(dir.y, 0.0f) << "the car's forward y, not the height difference";
    PlaceCar({3.0f, 0.0f, 7.7f}, 0.0f);
    // A negative pitch raises the forward vector, here to a y of about 0.5, and the direction has
    // to take over its sign.
    car->transform()->SetEulerAngles({-30.0f, 0.0f, 0.0f});  // nose up
    EXPECT_GT(obstacle->GetHitDir(car).y, 0.0f);
}

// Its front point on the back point: no direction, and nothing that would poison a crash impulse.
TEST_F(ObstacleTypeGeometryTest, AHitDirectionOfNoLengthIsZero) {
    auto* box = car->GetComponent<engine::BoxCollider>();
    box->center = {0.0f, 0.5f, 0.3f};
    PlaceCar({0.0f, 0.0f, 9.0f});  // front point: 9 + 0.3 + 1 - 0.3 = 10, the obstacle's z
    // Normalising a vector of no length divides by zero and gives NaN, which would fail this
    // comparison, so the zero vector has to be returned on purpose.
    EXPECT_EQ(obstacle->GetHitDir(car), glm::vec3(0.0f));
}

TEST_F(ObstacleTypeGeometryTest, APoliceCarFliesOverThePlayerOnlyAboveTheTopOfItsBox) {
    PlaceCar({0.0f, 0.0f, 10.0f});  // box top at 1
    // The obstacle's box bottom is at its y, so 1.0 is the case of just touching the car's top,
    // and it does not count as flying over.
    for (const float y : {0.5f, 1.0f, 1.01f}) {
        SCOPED_TRACE(y);
        obstacle->transform()->SetPosition({0.0f, y, 10.0f});
        // The answer is true when the obstacle is not above the car, so it turns false only at
        // 1.01.
        EXPECT_EQ(obstacle->enemyIsNotFlyingOverPlayer(car), y <= 1.0f);
    }
}

}  // namespace
