#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/Building.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/CrossMovingObstacle.h"
#include "game/track_contents/Throw.h"
#include "tests/support/TrackFixture.h"

namespace {

using K = Item::TypeItem;

enum class Heading { Right, Left, Neither };

// A crossing block at z 100 on the road's centre line, its markers 3.9 and 0.1 before its origin,
// whose cars (boxes 1 wide and 2 long, so their front is 1 from their position) are made before it is
// placed; the lane borders are the run controller's, -2.7, -0.9, 0.9 and 2.7. The player's car is a
// bare position, far behind until a test brings it near.
class CrossMovingObstacleTest : public testing_support::TrackFixture {
protected:
    static constexpr float kBlockZ = 100.0f;
    static constexpr float kCrossMinZ = kBlockZ - 3.9f;
    static constexpr float kCrossMaxZ = kBlockZ - 0.1f;

    void SetUp() override {
        TrackFixture::SetUp();
        player = Make("Player")->AddComponent<Controller>();
        player->SetEnabled(false);  // a position only
        Run().player = player;
        PlayerAt(0.0f);
        Run().crossStops = {{{1, 2}}};  // heading right stop at -0.9, heading left at 0.9
        block = Make("Crossing");
        block->transform()->SetPosition({0.0f, 0.0f, kBlockZ});
        Make("Min", block->transform())->transform()->SetLocalPosition({-3.0f, 0.0f, -3.9f});
        Make("Max", block->transform())->transform()->SetLocalPosition({-3.0f, 0.0f, -0.1f});
        block->SetActive(false);  // woken by its first Enable, as a pooled copy is
        StepFrames(1);
    }

    // A car of the block at world x `x` (its position, not its front).
    CrossMovingObstacle* AddCar(const std::string& name, float x, Heading heading, float localZ = -2.0f) {
        engine::GameObject* body = Make(name, block->transform());
        body->tag = "Item";
        body->layer = engine::TagsAndLayers::NameToLayer("Obstacle");
        body->transform()->SetPosition({x, 0.0f, kBlockZ + localZ});
        Turn(*body->transform(), heading);
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 2.0f};
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        Make("Wheel", body->transform())->AddComponent<WheelRotation>();
        auto* car = body->AddComponent<CrossMovingObstacle>();
        car->speedMove = 10.0f;
        car->decreaseLife = 1;
        return car;
    }
    static void Turn(engine::Transform& t, Heading heading) {
        const float yaw = heading == Heading::Right ? 90.0f : heading == Heading::Left ? -90.0f : 0.0f;
        t.SetRotation(engine::Transform::EulerToQuat({0.0f, yaw, 0.0f}));
    }
    // Places the block with its cars, then runs one frame, in which the cars start and take their first step.
    void Place() {
        if (!crossing) {
            crossing = block->AddComponent<Building>();
            crossing->typeBuilding = Building::TypeBuilding::Cross;
        }
        crossing->Enable();
        StepFrames(1);
    }
    void PlayerAt(float z) { player->transform()->SetPosition({40.0f, 0.0f, z}); }
    void PlayerNear() { PlayerAt(kCrossMinZ - 10.0f); }
    static float X(const Item& car) { return car.transform()->position().x; }
    static float FrontX(const CrossMovingObstacle& car) { return car.GetCrossItemFront().x; }
    // Steps frames until `done` holds, for at most `frames`; true when it held.
    bool StepUntil(int frames, const std::function<bool()>& done) {
        for (int f = 0; f < frames && !done(); ++f) StepFrames(1);
        return done();
    }

    Controller* player = nullptr;
    engine::GameObject* block = nullptr;
    Building* crossing = nullptr;
};

// Where a car may stop, and how far the next place is: its own direction's stop border while it is the
// designated car or its direction's stop is free, else any border, or the whole car being off the road.
TEST_F(CrossMovingObstacleTest, IsPositionToStopAnswersTheNextPlaceToStop) {
    struct Case {
        const char* what;
        Heading heading;
        float front;  // world x of the car's front (its position when heading neither way)
        bool sideTaken;
        bool designated;
        bool result;
        float dist;
        float xAfter;  // the car's position afterwards
    };
    const std::vector<Case> cases = {
        {"0.04 before its border: put exactly on it", Heading::Right, -0.94f, false, false, true, 0.0f, -1.9f},
        {"0.04 past its border: put back on it", Heading::Right, -0.86f, false, false, true, 0.0f, -1.9f},
        {"0.06 before its border: it brakes on", Heading::Right, -0.96f, false, false, false, 0.06f, -1.96f},
        {"past its border: no stop ahead", Heading::Right, -0.5f, false, false, false, 1000.0f, -1.5f},
        {"heading left, 0.04 before its border", Heading::Left, 0.94f, false, false, true, 0.0f, 1.9f},
        {"heading left, 2 before its border", Heading::Left, 2.9f, false, false, false, 2.0f, 3.9f},
        {"its side taken: the nearest border ahead", Heading::Right, -0.5f, true, false, false, 1.4f, -1.5f},
        {"its side taken: it stands at any border, unmoved", Heading::Right, 0.86f, true, false, true, 0.0f, -0.14f},
        {"its side taken but the designated car: its own border", Heading::Right, -0.94f, true, true, true, 0.0f, -1.9f},
        {"its side taken, the whole car off the road", Heading::Right, -3.5f, true, false, true, 0.0f, -4.5f},
        {"its side taken, only its back off the road", Heading::Right, -2.0f, true, false, false, 1.1f, -3.0f},
        {"its side taken, its front past the road's edge: until its back is off", Heading::Right, 3.0f, true, false,
         false, 0.7f, 2.0f},
        {"its side taken, heading left, 0.04 from the road's edge", Heading::Left, -2.66f, true, false, true, 0.0f,
         -1.66f},
        {"designated, heading neither way: there, unmoved", Heading::Neither, 0.3f, false, true, true, 0.0f, 0.3f},
        {"heading neither way, no border near", Heading::Neither, 0.3f, false, false, false, 1000.0f, 0.3f},
    };
    CrossMovingObstacle* car = AddCar("Car", 0.0f, Heading::Right);
    Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Turn(*car->transform(), c.heading);
        const float length = c.heading == Heading::Right ? 1.0f : c.heading == Heading::Left ? -1.0f : 0.0f;
        car->transform()->SetPosition({c.front - length, 0.0f, kBlockZ - 2.0f});
        crossing->ChooseStop();  // no stop taken, no car designated
        if (c.designated) crossing->SetRightItemToStop(car);
        if (c.sideTaken) {
            crossing->SetStopRightDone(true);
            crossing->SetStopLeftDone(true);
        }
        float dist = -1.0f;
        EXPECT_EQ(car->IsPositionToStop(dist), c.result);
        EXPECT_NEAR(dist, c.dist, 1e-4f);
        EXPECT_NEAR(X(*car), c.xAfter, 1e-4f);
    }
}

TEST_F(CrossMovingObstacleTest, WithoutStopsForVehiclesNothingIsAPlaceToStop) {
    Run().nearCrossStop = false;
    CrossMovingObstacle* car = AddCar("Car", -1.9f, Heading::Right);  // its front on its border
    Place();
    float dist = 7.0f;
    EXPECT_FALSE(car->IsPositionToStop(dist));
    EXPECT_EQ(dist, 7.0f) << "left as it was";
}

// Far from every vehicle a car crosses at speedMove plus a fifteenth of the run's speed gain, in
// fiftieths per frame, and wraps round behind the last car of its block once off the road.
TEST_F(CrossMovingObstacleTest, AloneOnTheRoadACarCrossesAFixedDistancePerFrame) {
    CrossMovingObstacle* car = AddCar("Car", -10.0f, Heading::Right);
    Place();
    const float x = X(*car);
    StepFrames(10);
    EXPECT_NEAR(X(*car), x + 10 * 10.0f * 0.02f, 1e-4f);
    Run().countAddSpeed = 30;  // a gain of 3 at the fixture's step of 0.1
    StepFrames(10);
    EXPECT_NEAR(X(*car), x + 2.0f + 10 * (10.0f + 3.0f / 15.0f) * 0.02f, 1e-4f);
}

// The wrap measures along the block's own right axis and the cars' local x; a car that a throw parked
// (local -100) is no car of the queue.
TEST_F(CrossMovingObstacleTest, ACarOffTheRoadWrapsRoundBehindTheLastCarOfItsBlock) {
    struct Case {
        const char* what;
        float blockYaw;
        float localX;        // of the wrapping car
        bool alongBlockRight;
        float otherLocalX;   // another car of the block
        bool otherParked;
        float wrappedLocalX;  // after the frame's step of 0.2
    };
    const std::vector<Case> cases = {
        {"past the right limit: behind the leftmost car", 0.0f, 8.1f, true, -4.0f, false, -4.0f - 1.0f - 6.0f + 0.2f},
        {"past the left limit: beyond the rightmost car", 0.0f, -15.1f, false, 3.0f, false, 3.0f + 1.0f + 6.0f - 0.2f},
        {"the other car parked by a throw: behind itself", 0.0f, 8.1f, true, -4.0f, true, 8.1f - 1.0f - 6.0f + 0.2f},
        {"a block turned to face the road from the other side", 180.0f, 8.1f, true, -4.0f, false,
         -4.0f - 1.0f - 6.0f + 0.2f},
        {"not yet past the limit", 0.0f, 7.9f, true, -4.0f, false, 7.9f + 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block->transform()->SetRotation(engine::Transform::EulerToQuat({0.0f, c.blockYaw, 0.0f}));
        CrossMovingObstacle* car = AddCar("Car", 0.0f, Heading::Right);
        CrossMovingObstacle* other = AddCar("Other", 0.0f, Heading::Right, -3.0f);
        const float yaw = c.alongBlockRight ? 90.0f : -90.0f;
        for (CrossMovingObstacle* each : {car, other})
            each->transform()->SetLocalRotation(engine::Transform::EulerToQuat({0.0f, yaw, 0.0f}));
        car->transform()->SetLocalPosition({c.localX, 0.0f, -2.0f});
        other->transform()->SetLocalPosition({c.otherLocalX, 0.0f, -3.0f});
        crossing = block->AddComponent<Building>();
        crossing->typeBuilding = Building::TypeBuilding::Cross;
        crossing->Enable();
        if (c.otherParked) other->HideObj();
        StepFrames(1);
        EXPECT_NEAR(car->transform()->localPosition().x, c.wrappedLocalX, 1e-4f);
        crossing->Disable();
        for (engine::GameObject* made : {car->gameObject(), other->gameObject()}) world().DestroyImmediate(made);
        world().DestroyImmediate(crossing);
        crossing = nullptr;
    }
}

TEST_F(CrossMovingObstacleTest, AThrowParksTheCarInItsBlockUnlessAMagnetPullsIt) {
    CrossMovingObstacle* car = AddCar("Car", -10.0f, Heading::Right);
    Place();
    car->useAbsorb = true;
    const glm::vec3 before = car->transform()->localPosition();
    car->HideObj();
    EXPECT_EQ(car->transform()->localPosition(), before);
    car->useAbsorb = false;
    car->HideObj();
    EXPECT_EQ(car->transform()->localPosition(), PatternSystem::posStart);
    EXPECT_EQ(car->transform()->parent(), block->transform());
}

// The player's car within 30 of the crossing: the car eases down to its stop border and stands there;
// once the player has passed the block it never drives again in this placement.
TEST_F(CrossMovingObstacleTest, NearAVehicleACarBrakesToItsStopBorderAndStaysAfterThePlayerPasses) {
    CrossMovingObstacle* car = AddCar("Car", -8.0f, Heading::Right);
    PlayerNear();
    Place();
    EXPECT_TRUE(car->wheels.front()->rotate) << "its wheels spin while it drives near the player";
    float lastStep = 0.2f;
    bool slowedDown = true;
    for (int frame = 0; frame < 300 && !car->crossStopped; ++frame) {
        const float x = X(*car);
        StepFrames(1);
        const float step = X(*car) - x;
        if (car->crossStopped) break;  // the last frame puts it on the line
        slowedDown = slowedDown && step <= lastStep + 1e-6f;
        lastStep = step;
    }
    ASSERT_TRUE(car->crossStopped);
    EXPECT_TRUE(slowedDown) << "each step no longer than the one before";
    EXPECT_LT(lastStep, 0.05f) << "it eased down before it stood";
    EXPECT_NEAR(FrontX(*car), -0.9f, 1e-5f);
    EXPECT_TRUE(crossing->GetStopRightDone());
    EXPECT_EQ(crossing->GetRightItemToStop(), car);
    EXPECT_FALSE(car->wheels.front()->rotate);

    const float stoodAt = X(*car);
    StepFrames(60);
    EXPECT_NEAR(X(*car), stoodAt, 1e-5f) << "it stands while the vehicle is near";
    PlayerAt(kBlockZ + 5.0f);
    StepFrames(60);
    EXPECT_NEAR(X(*car), stoodAt, 1e-5f);
    EXPECT_FALSE(car->crossMovingItem) << "halted for good";
    PlayerNear();
    StepFrames(30);
    PlayerAt(0.0f);
    StepFrames(30);
    EXPECT_NEAR(X(*car), stoodAt, 1e-5f) << "the player's coming back changes nothing";

    crossing->Disable();
    Place();
    EXPECT_TRUE(car->crossMovingItem) << "placed anew, it drives again";
    EXPECT_NE(X(*car), stoodAt);
}

// A vehicle that goes away before passing the block lets the stopped car drive on, for a new stop pair.
TEST_F(CrossMovingObstacleTest, AStoppedCarDrivesOnWithANewStopOnceNoVehicleIsNearAndTheBlockIsAhead) {
    Run().crossStops = {{{1, 2}}, {{0, 3}}};
    CrossMovingObstacle* car = AddCar("Car", -8.0f, Heading::Right);
    PlayerNear();
    Place();
    ASSERT_TRUE(StepUntil(300, [&] { return car->crossStopped; }));
    const auto stopped = crossing->GetStop().stop;
    PlayerAt(kCrossMinZ - 31.0f);
    StepFrames(1);
    EXPECT_FALSE(car->crossStopped);
    EXPECT_TRUE(car->crossMovingItem);
    EXPECT_NE(crossing->GetStop().stop, stopped);
    EXPECT_FALSE(crossing->GetStopRightDone());
    const float x = X(*car);
    StepFrames(5);
    EXPECT_NEAR(X(*car), x + 5 * 0.2f, 1e-4f);
}

TEST_F(CrossMovingObstacleTest, ACarStopsBehindTheCarAheadLessThanALaneWidthBeforeItsBumperEvenWithoutStopsForVehicles) {
    for (const bool nearCrossStop : {true, false}) {
        SCOPED_TRACE(nearCrossStop ? "stops for vehicles" : "no stops for vehicles");
        Run().nearCrossStop = nearCrossStop;
        CrossMovingObstacle* leader = AddCar("Leader", 6.0f, Heading::Right);
        CrossMovingObstacle* follower = AddCar("Follower", 0.0f, Heading::Right);
        PlayerAt(0.0f);  // no vehicle near
        Place();
        leader->ResetCrossMovingItem();  // halted where it stands
        ASSERT_TRUE(StepUntil(120, [&] { return follower->crossStopped; }));
        const float gap = X(*leader) - FrontX(*follower);
        EXPECT_GT(gap, 0.0f);
        EXPECT_LT(gap, 1.8f);
        const float at = X(*follower);
        StepFrames(30);
        EXPECT_EQ(X(*follower), at);
        crossing->Disable();
        for (engine::GameObject* made : {leader->gameObject(), follower->gameObject()}) world().DestroyImmediate(made);
        world().DestroyImmediate(crossing);
        crossing = nullptr;
    }
}

TEST_F(CrossMovingObstacleTest, WithoutStopsForVehiclesACarCrossesItsBorderWithTheVehicleNear) {
    Run().nearCrossStop = false;
    CrossMovingObstacle* car = AddCar("Car", -4.0f, Heading::Right);
    PlayerNear();
    Place();
    StepFrames(30);
    EXPECT_FALSE(car->crossStopped);
    EXPECT_GT(FrontX(*car), 2.7f) << "past every border";
    EXPECT_FALSE(crossing->GetStopRightDone());
}

// The car's crash halts it where it is and marks the block: the other cars stop at their next stopping
// place and, once stopped, stay there even when no vehicle is near any more.
TEST_F(CrossMovingObstacleTest, ACrashHaltsTheCarAndTheBlocksOtherCarsAtTheirNextStoppingPlace) {
    Race().ageless = true;  // the hit itself is the obstacle base's
    Run().crossStops = {{{1, 3}}};  // heading left, its own stop would lie behind it, at 2.7
    CrossMovingObstacle* hit = AddCar("Hit", -8.0f, Heading::Right, -1.0f);
    CrossMovingObstacle* other = AddCar("Other", 2.5f, Heading::Left, -3.0f);  // its front 0.6 before border 0.9
    PlayerNear();
    Place();
    hit->ItemGet(player);
    EXPECT_FALSE(hit->crossMovingItem);
    EXPECT_TRUE(crossing->GetCrashed());
    EXPECT_TRUE(crossing->GetStopRightDone());
    EXPECT_TRUE(crossing->GetStopLeftDone());
    const float hitAt = X(*hit);
    ASSERT_TRUE(StepUntil(300, [&] { return other->crossStopped; }));
    EXPECT_NEAR(FrontX(*other), 0.9f, 0.05f) << "the next border ahead";
    const float otherAt = X(*other);
    PlayerAt(kCrossMinZ - 50.0f);  // no vehicle near, the block still ahead
    StepFrames(60);
    EXPECT_EQ(X(*other), otherAt);
    EXPECT_EQ(X(*hit), hitAt);
    EXPECT_FALSE(other->crossMovingItem);
}

// A brake that begins on the stop itself (right after a restart whose new border lies at the car's
// front) has nothing to ease over: the car creeps at the brake's end speed instead of dividing 0 by 0.
TEST_F(CrossMovingObstacleTest, ABrakeBegunOnTheStopCreepsAtTheEndSpeed) {
    CrossMovingObstacle* car = AddCar("Car", -10.0f, Heading::Right);
    Place();  // with the single stop (1, 2)
    Run().crossStops = {{{1, 2}}, {{2, 1}}};  // a restart takes the other one
    car->transform()->SetPosition({0.9f - 1.0f, 0.0f, kBlockZ - 2.0f});  // its front on border 0.9
    car->crossStopped = true;
    PlayerNear();
    StepFrames(1);
    EXPECT_EQ(crossing->GetStop().stop, (std::array<int, 2>{2, 1})) << "restarted with the other stop";
    EXPECT_NEAR(X(*car), -0.1f + 0.002f, 1e-6f);
    EXPECT_TRUE(crossing->GetStopRightDone());
    EXPECT_EQ(crossing->GetRightItemToStop(), car);
}

// Who counts as near, and which police car is told to stop at this crossing.
TEST_F(CrossMovingObstacleTest, ARunningRandomPoliceCarNearTheCrossingIsToldToStopThereOthersOnlyCountAsNear) {
    struct Case {
        const char* what;
        const char* car;  // "chaser", "random", "large"
        bool running;
        float maxZ;  // the car's front (it is a bare position)
        bool near;
        bool toldToStop;
    };
    const std::vector<Case> cases = {
        {"a running random police car 30 before the crossing", "random", true, kCrossMinZ - 30.0f, true, true},
        {"a running random police car just beyond 30", "random", true, kCrossMinZ - 30.01f, false, false},
        {"a random police car that is not running", "random", false, kCrossMinZ - 10.0f, false, false},
        {"the running large police car on the crossing", "large", true, kCrossMaxZ, true, true},
        {"the running large police car just past the crossing", "large", true, kCrossMaxZ + 0.01f, false, false},
        {"the running chasing police car", "chaser", true, kCrossMinZ - 10.0f, true, false},
        {"the chasing police car while it does not chase", "chaser", false, kCrossMinZ - 10.0f, false, false},
    };
    CrossMovingObstacle* car = AddCar("Car", -20.0f, Heading::Right);
    Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerEnemyRandom* random = nullptr;
        if (std::string(c.car) == "chaser") {
            auto* chaser = Make("Chaser")->AddComponent<ControllerEnemyFollow>();
            chaser->SetEnabled(false);
            chaser->running = c.running;
            chaser->transform()->SetPosition({40.0f, 0.0f, c.maxZ});
            Run().enemyFollow = chaser;
        } else {
            random = Make("Police")->AddComponent<ControllerEnemyRandom>();
            random->SetEnabled(false);
            random->running = c.running;
            random->transform()->SetPosition({40.0f, 0.0f, c.maxZ});
            if (std::string(c.car) == "large")
                Run().enemyRandomXL = random;
            else
                Run().enemyRandom = {random};
        }
        EXPECT_EQ(car->CharacterNearCross(30.0f, 0.0f), c.near);
        if (random) {
            EXPECT_EQ(random->crossRoad.get(), c.toldToStop ? crossing : nullptr);
        }
        Run().enemyFollow = nullptr;
        Run().enemyRandom.clear();
        Run().enemyRandomXL = nullptr;
    }
    EXPECT_FALSE(car->CharacterNearCross(30.0f, 0.0f)) << "the player's car far behind";
    PlayerAt(kCrossMaxZ + 2.0f);
    EXPECT_TRUE(car->CharacterNearCross(30.0f, 2.0f)) << "within the distance after the crossing";
    EXPECT_FALSE(car->CharacterNearCross(30.0f, 1.99f));
}

// What enters a driving crossing car's trigger. Cars count only under a parent tagged "Item"; a police
// car 40 or more ahead of the player neither crashes it nor stops it.
TEST_F(CrossMovingObstacleTest, ItsTriggerCrashesItForObstaclesTheirPartsAndCarsInCrashPhysics) {
    struct Case {
        const char* what;
        std::function<engine::Collider*()> other;
        bool crashes;
    };
    const auto collider = [this](const char* name, const char* tag, engine::Transform* parent = nullptr) {
        engine::GameObject* object = Make(name, parent);
        object->tag = tag;
        object->transform()->SetPosition({-200.0f, 0.0f, -200.0f});
        return object->AddComponent<engine::BoxCollider>();
    };
    const auto item = [&](const char* name, K kind) {
        engine::Collider* made = collider(name, "Item");
        made->gameObject()->AddComponent<Item>()->itemType = kind;
        return made;
    };
    const auto body = [](engine::Collider* on, bool kinematic) {
        auto* rb = on->gameObject()->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = false;
        return on;
    };
    // A car in crash physics, under a coin (an item of no stopping kind) or under nothing.
    const auto car = [&](const char* tag, bool police, float ahead, bool underItem, bool kinematic) {
        engine::Transform* parent = underItem ? item("Owner", K::Coin)->transform() : nullptr;
        engine::Collider* made = body(collider("Car", tag, parent), kinematic);
        if (police) made->gameObject()->AddComponent<ControllerEnemyRandom>()->SetEnabled(false);
        made->transform()->SetPosition({-200.0f, 0.0f, ahead});
        return made;
    };
    const auto policeObstacle = [&](float ahead) {
        engine::Collider* made = item("PoliceObstacle", K::Obstacle);
        made->gameObject()->AddComponent<ControllerEnemyRandom>()->SetEnabled(false);
        made->transform()->SetPosition({-200.0f, 0.0f, ahead});
        return made;
    };
    const std::vector<Case> cases = {
        {"a plain obstacle", [&] { return item("Cone", K::Obstacle); }, true},
        {"a moving obstacle", [&] { return item("Mover", K::Moving_Obstacle); }, true},
        {"another crossing car", [&] { return item("Crossing", K::Cross_Moving_Obstacle); }, true},
        {"a tunnel wall", [&] { return item("Wall", K::TunnelWall); }, true},
        {"a tunnel piece above 20", [&] { return item("Tunnel", K::TunnelExit2L); }, false},
        {"a coin", [&] { return item("Coin", K::Coin); }, false},
        {"a part of a barricade", [&] { return collider("Part", "Untagged", item("Owner", K::Obstacle_Barricade)->transform()); }, true},
        {"a part of a coin", [&] { return collider("Part", "Untagged", item("Owner", K::Coin)->transform()); }, false},
        {"the player's car in crash physics under an item", [&] { return car("Player", false, 0.0f, true, false); }, true},
        {"the player's car in crash physics under nothing", [&] { return car("Player", false, 0.0f, false, false); }, false},
        {"the player's car driving (kinematic)", [&] { return car("Player", false, 0.0f, true, true); }, false},
        {"a police car in crash physics 39 ahead", [&] { return car("Enemy", true, 39.0f, true, false); }, true},
        {"a police car in crash physics 40 ahead", [&] { return car("Enemy", true, 40.0f, true, false); }, false},
        {"a police obstacle 39 ahead", [&] { return policeObstacle(39.0f); }, true},
        {"a police obstacle 40 ahead", [&] { return policeObstacle(40.0f); }, false},
    };
    CrossMovingObstacle* crossingCar = AddCar("Car", -20.0f, Heading::Right);
    Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crossing->Disable();
        crossing->Enable();
        crossingCar->OnTriggerEnter(c.other());
        EXPECT_EQ(crossing->GetCrashed(), c.crashes);
        EXPECT_EQ(crossingCar->crossMovingItem, !c.crashes);
    }
}

TEST_F(CrossMovingObstacleTest, ThePlayersCarCrashesItThroughItsContactAPoliceCarFarAheadDoesNot) {
    Race().ageless = true;  // the hit itself is the obstacle base's
    CrossMovingObstacle* car = AddCar("Car", -20.0f, Heading::Right);
    Place();
    auto* police = Make("Police")->AddComponent<ControllerEnemyRandom>();
    police->SetEnabled(false);
    police->transform()->SetPosition({40.0f, 0.0f, 40.0f});  // the player's car at z 0
    car->ItemGet(police);
    EXPECT_FALSE(crossing->GetCrashed());
    EXPECT_TRUE(car->crossMovingItem);
    police->transform()->SetPosition({40.0f, 0.0f, 39.0f});
    car->ItemGet(police);
    EXPECT_TRUE(crossing->GetCrashed());
    EXPECT_FALSE(car->crossMovingItem);
}

TEST_F(CrossMovingObstacleTest, PlacingTheBlockListsItsCarsAmongTheActiveObstaclesAndParkingItTakesThemOff) {
    CrossMovingObstacle* car = AddCar("Car", -20.0f, Heading::Right);
    Place();
    const auto listed = [&] {
        const auto& items = PatternSystem::Instance()->GetActiveObstacles().items();
        return std::count(items.begin(), items.end(), car->gameObject());
    };
    EXPECT_EQ(listed(), 1);
    EXPECT_TRUE(car->crossMovingItem);
    crossing->Disable();
    EXPECT_EQ(listed(), 0);
    EXPECT_FALSE(car->crossMovingItem);
}

TEST_F(CrossMovingObstacleTest, TheEndOfTheRaceHaltsItAndAPauseHoldsIt) {
    CrossMovingObstacle* car = AddCar("Car", -20.0f, Heading::Right);
    Place();
    Race().pause = true;
    const float x = X(*car);
    StepFrames(10);
    EXPECT_EQ(X(*car), x);
    EXPECT_TRUE(car->crossMovingItem);
    Race().pause = false;
    StepFrames(1);
    EXPECT_NEAR(X(*car), x + 0.2f, 1e-5f);
    Race().isPlaying = false;
    StepFrames(1);
    EXPECT_FALSE(car->crossMovingItem);
    Race().isPlaying = true;
    StepFrames(5);
    EXPECT_NEAR(X(*car), x + 0.2f, 1e-5f);
}

// A bin in the crossing car's way is knocked aside by physics, and the car drives on; within a second of
// the car's own throw the bin is left alone.
TEST_F(CrossMovingObstacleTest, ItKnocksABinInItsWayAsideAndDrivesOn) {
    for (const float thrownAgo : {1.1f, 0.9f}) {
        SCOPED_TRACE(thrownAgo);
        const bool knocks = thrownAgo > 1.0f;
        engine::GameObject* bin = Make("Bin");
        bin->tag = "Item";
        bin->transform()->SetPosition({-200.0f, 0.0f, -200.0f});
        bin->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* rb = bin->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* knocked = bin->AddComponent<Throw>();
        CrossMovingObstacle* car = AddCar("Car", -20.0f, Heading::Right);
        StepFrames(1);
        Place();
        car->throwTime = engine::Time::time() - thrownAgo;
        car->OnTriggerEnter(bin->GetComponent<engine::Collider>());
        EXPECT_EQ(bin->transform()->position() == PatternSystem::posStart, knocks);
        EXPECT_EQ(knocked->clon.get() != nullptr, knocks);
        EXPECT_TRUE(car->crossMovingItem);
        EXPECT_FALSE(crossing->GetCrashed());
        crossing->Disable();
        world().DestroyImmediate(car->gameObject());
        world().DestroyImmediate(crossing);
        crossing = nullptr;
    }
}

// The obstacle base spends the shield hit and throws the car away; thrown, the car still halts its block,
// and it waits out of sight inside the block, which puts it back when it is parked.
TEST_F(CrossMovingObstacleTest, AShieldedHitThrowsTheCarAwayAndStillMarksTheBlockCrashed) {
    CrossMovingObstacle* car = AddCar("Car", -1.0f, Heading::Right);
    Place();
    player->transform()->SetPosition({-1.0f, 0.0f, kBlockZ - 4.0f});
    player->isShield = true;
    Run().raceShieldHits = 2;
    car->ItemGet(player);
    EXPECT_EQ(Run().raceShieldHits, 1);
    EXPECT_EQ(Race().life, 1.0f);
    ASSERT_NE(car->clon.get(), nullptr) << "a copy flies";
    EXPECT_EQ(car->transform()->localPosition(), PatternSystem::posStart);
    EXPECT_EQ(car->transform()->parent(), block->transform());
    EXPECT_TRUE(crossing->GetCrashed());
    EXPECT_FALSE(car->crossMovingItem);
    // The car's own step still tends its copy: a copy with a body turns solid after a second.
    const auto* copyBox = car->clon->GetComponent<engine::BoxCollider>();
    ASSERT_NE(copyBox, nullptr);
    EXPECT_TRUE(copyBox->isTrigger);
    StepSeconds(1.1);
    EXPECT_FALSE(copyBox->isTrigger);
    const glm::vec3 start = crossing->itemsStartPos.front();
    crossing->Disable();
    EXPECT_EQ(car->transform()->localPosition(), start);
}

}  // namespace
