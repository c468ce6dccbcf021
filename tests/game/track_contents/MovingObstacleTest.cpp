/*
 * Exercises a moving obstacle from its placement to its stop: the speed it draws, waiting for the
 * race, pausing, contacts, lights, its thrown copy and knocking bins aside. MakeMover builds an
 * obstacle by hand, Enable places it and Disable parks it, while scripted random values fix the
 * drawn speed where a test depends on it. Some contacts arise from stepping the physics, others
 * are handed straight to ItemGet or OnTriggerEnter so that a single case can be judged alone. The
 * outcome is read mostly from movingItem, the engine sound, the wheels and the position along z.
 * Frame counts assume 60 frames to a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/MovingObstacle.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/track_contents/Throw.h"
#include "tests/support/CarRaceFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using K = Item::TypeItem;

// Adds nothing to its base. It exists to show that a contact is judged by the exact class, so a
// derived car does not stop the obstacle.
class RandomPoliceKin : public ControllerEnemyRandom {};

// A race whose player's car stands beside the road at z 20; the moving obstacles are made farther
// out, clear of the road's items, and placed as the track places them.
class MovingObstacleTest : public testing_support::CarRaceFixture {
protected:
    // Sideways position shared by the movers, the police cars and the bins, so that they can meet
    // each other while staying off the road.
    static constexpr float kLaneX = 60.0f;

    // Returns a mover that is built and started but not yet placed: the caller must call Enable,
    // after queuing a random value if the speed matters. The collider, body, audio source and
    // wheel are added before the MovingObstacle, so they are all there when it starts.
    MovingObstacle* MakeMover(const std::string& name, float z, float speedMove) {
        engine::GameObject* body = Make(name);
        body->tag = "Item";
        body->layer = engine::TagsAndLayers::NameToLayer("Obstacle");
        body->transform()->SetPosition({kLaneX, 0.0f, z});
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.5f, 0.0f};
        // Two long in z and centred on the object, so the front and back faces lie 1 from its
        // position.
        box->size = {1.0f, 1.0f, 2.0f};
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        // Starts silent, so an enabled source later shows that the mover itself switched it on.
        body->AddComponent<engine::AudioSource>()->SetEnabled(false);
        Make("Wheel", body->transform())->AddComponent<WheelRotation>();
        auto* mover = body->AddComponent<MovingObstacle>();
        mover->speedMove = speedMove;
        mover->decreaseLife = 1;
        StepFrames(1);  // started, as a pooled copy is before its first placement
        return mover;
    }
    static bool EngineOn(const MovingObstacle& mover) { return mover.GetComponent<engine::AudioSource>()->enabled(); }
    static bool WheelsOn(const MovingObstacle& mover) { return mover.wheels.front()->rotate; }
    static float Z(const MovingObstacle& mover) { return mover.transform()->position().z; }

    // A collider on its own object, to hand to a mover's trigger.
    engine::Collider* MakeCollider(const std::string& name, const std::string& tag, engine::Transform* parent = nullptr) {
        engine::GameObject* object = Make(name, parent);
        object->tag = tag;
        // Far from the road and the movers, so that the physics step brings about no contact of
        // its own and the collider acts only when a test hands it over.
        object->transform()->SetPosition({-200.0f, 0.0f, -200.0f});
        return object->AddComponent<engine::BoxCollider>();
    }
    static void AddBody(engine::Collider& collider, bool kinematic) {
        auto* rb = collider.gameObject()->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = false;
    }

    // Values queued here are used up by the next draws, and pending() tells how many are still
    // waiting.
    testing_support::ScriptedRandom random;
};

// The speed is drawn between 1.5 and speedMove on the side of its sign; with speedMove 0 the obstacle
// keeps its last speed and so stands still, marked driving, with its wheels and engine on.
TEST_F(MovingObstacleTest, ItDrivesAlongItsForwardAxisAtASpeedDrawnOnTheSideOfItsSign) {
    struct Case {
        const char* what;
        float speedMove;
        float draw;  // Random::value
        float randSpeed;
    };
    // The draw runs from the lower bound to the higher one, not from slow to fast. For -8 the
    // range is -8 to -1.5, so 0.5 gives -8 + 0.5 * 6.5 = -4.75, and 1 gives the slowest speed,
    // -1.5.
    const std::vector<Case> cases = {
        {"forwards, the slowest", 8.0f, 0.0f, 1.5f},
        {"forwards, the fastest", 8.0f, 1.0f, 8.0f},
        {"backwards, towards the player", -8.0f, 0.5f, -4.75f},
        {"backwards, the slowest", -8.0f, 1.0f, -1.5f},
        {"no speed: nothing drawn (last, its draw stays queued)", 0.0f, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovingObstacle* mover = MakeMover("Mover", 40.0f, c.speedMove);
        // Must be queued before Enable, because with the race on the speed is drawn during that
        // call.
        random.Value(c.draw);
        mover->Enable();
        // A speed of 0 must not consume a value. That leftover would feed the next case's draw, so
        // the zero case has to stay at the end of the table.
        EXPECT_EQ(random.pending(), c.speedMove == 0.0f ? 1u : 0u);
        EXPECT_FLOAT_EQ(mover->randSpeed, c.randSpeed);
        EXPECT_TRUE(mover->movingItem);
        EXPECT_TRUE(EngineOn(*mover));
        EXPECT_TRUE(WheelsOn(*mover)) << "the player's car is within 30 along the road";
        StepFrames(60);
        EXPECT_NEAR(Z(*mover), 40.0f + c.randSpeed, 1e-3f) << "one second at the drawn speed";
        EXPECT_FLOAT_EQ(mover->transform()->position().x, kLaneX);
        // Parks this mover before the next case places another at the same spot, where the two
        // would touch.
        mover->Disable();
    }
}

TEST_F(MovingObstacleTest, PlacedBeforeTheRaceItWaitsAndDrawsItsSpeedOnlyOnceTheRaceIsOn) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, -8.0f);
    // The race has to be off before Enable, otherwise the mover would draw its speed and drive at
    // once.
    Race().isPlaying = false;
    mover->Enable();
    StepFrames(10);
    EXPECT_FALSE(mover->movingItem);
    EXPECT_FALSE(EngineOn(*mover));
    EXPECT_FLOAT_EQ(Z(*mover), 40.0f);
    // Queued only after the waiting frames, so the empty queue checked below shows that the draw
    // came with the first step of the running race.
    random.Value(0.0f);
    Race().isPlaying = true;
    StepFrames(1);
    EXPECT_EQ(random.pending(), 0u);
    EXPECT_FLOAT_EQ(mover->randSpeed, -8.0f);
    EXPECT_TRUE(mover->movingItem);
    EXPECT_TRUE(EngineOn(*mover));
}

TEST_F(MovingObstacleTest, APauseHoldsItWithItsWheelsStillAndItDrivesOnAfterwards) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, -8.0f);
    random.Value(0.0f);
    mover->Enable();
    Race().pause = true;
    StepFrames(30);
    EXPECT_FLOAT_EQ(Z(*mover), 40.0f);
    EXPECT_FALSE(WheelsOn(*mover));
    // A pause does not count as a stop: the mover remains marked as driving, which is why it can
    // go on without a new placement.
    EXPECT_TRUE(mover->movingItem);
    Race().pause = false;
    StepFrames(30);
    // Thirty frames are half a second, so at -8 it covers 4 units. The 30 paused frames add
    // nothing.
    EXPECT_NEAR(Z(*mover), 40.0f - 4.0f, 1e-3f);
    EXPECT_TRUE(WheelsOn(*mover));
}

TEST_F(MovingObstacleTest, TheEndOfTheRaceStopsItAtOnceWithItsWheelsAndEngineOff) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, 8.0f);
    mover->Enable();
    StepFrames(5);
    Race().isPlaying = false;
    StepFrames(1);
    // Taken after the step in which the mover notices the end of the race, so any later change
    // would mean that it started again.
    const float stoppedAt = Z(*mover);
    EXPECT_FALSE(mover->movingItem);
    EXPECT_FALSE(EngineOn(*mover));
    EXPECT_FALSE(WheelsOn(*mover));
    // Switching the race back on tells a lasting stop from a mere wait: a mover placed before the
    // race would start driving here.
    Race().isPlaying = true;
    StepFrames(30);
    EXPECT_FLOAT_EQ(Z(*mover), stoppedAt) << "stopped for good in this placement";
}

// Both are moving obstacles, each one a kind that stops the other: they meet through the physics step.
TEST_F(MovingObstacleTest, TwoMovingObstaclesThatMeetStopEachOther) {
    MovingObstacle* up = MakeMover("Up", 30.0f, 8.0f);
    MovingObstacle* down = MakeMover("Down", 40.0f, -8.0f);
    up->Enable();
    down->Enable();
    // Ends as soon as both have stopped. The frame limit keeps a missed contact from looping for
    // ever and leaves the checks below to report it.
    for (int frame = 0; frame < 120 && (up->movingItem || down->movingItem); ++frame) StepFrames(1);
    EXPECT_FALSE(up->movingItem);
    EXPECT_FALSE(down->movingItem);
    // With boxes 2 long, touching faces put the centres 2 apart, and the extra 0.5 is tolerance
    // for where the frames fall.
    EXPECT_LT(Z(*down) - Z(*up), 2.0f + 0.5f) << "they touched";
    const float upAt = Z(*up), downAt = Z(*down);
    StepFrames(30);
    EXPECT_FLOAT_EQ(Z(*up), upAt);
    EXPECT_FLOAT_EQ(Z(*down), downAt);
}

TEST_F(MovingObstacleTest, PlacingItListsItAmongTheActiveObstaclesAndParkingItStopsItAndTakesItOff) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, 8.0f);
    // Counts entries instead of merely searching for one, so a mover listed twice would fail as
    // well. The list is read afresh on each call.
    const auto listed = [&] {
        const auto& items = PatternSystem::Instance()->GetActiveObstacles().items();
        return std::count(items.begin(), items.end(), mover->gameObject());
    };
    mover->Enable();
    EXPECT_EQ(listed(), 1);
    mover->Disable();
    EXPECT_EQ(listed(), 0);
    EXPECT_FALSE(mover->movingItem);
    EXPECT_FALSE(EngineOn(*mover));
    EXPECT_FALSE(mover->gameObject()->activeSelf());
}

// The cars hand their contact over; the player's car, the chasing car and a random police car that may
// crash into it stop it. A random police car 40 or more ahead of the player passes through.
TEST_F(MovingObstacleTest, TheCarsThatTouchItStopItByTheirExactClass) {
    struct Case {
        const char* what;
        // A function rather than a pointer, so that each car is made or placed only when its own
        // case runs, after the mover is ready.
        std::function<Controller*()> car;
        bool stops;
    };
    // The distances below are measured along z from the player's car, not from the mover at 80.
    // The pair at 39 and 40 pins the limit: 39 still stops the mover, exactly 40 does not.
    const float playerZ = car->transform()->position().z;
    const std::vector<Case> cases = {
        {"the player's car", [this] { return car; }, true},
        {"the chasing police car", [] { return EnemyManager::Instance()->FollowerEnemy(); }, true},
        {"a random police car 39 ahead", [&] { return PoliceAt(0, {kLaneX, 0.1f, playerZ + 39.0f}); }, true},
        {"a random police car 40 ahead", [&] { return PoliceAt(0, {kLaneX, 0.1f, playerZ + 40.0f}); }, false},
        {"the large police car 10 ahead",
         [&] {
             ControllerEnemyRandom* large = EnemyManager::Instance()->SpecialEnemy();
             large->EnableAt({kLaneX, 0.1f, playerZ + 10.0f});
             return large;
         },
         true},
        {"a class derived from the random police car",
         [this] { return Make("Kin")->AddComponent<RandomPoliceKin>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovingObstacle* mover = MakeMover("Mover", 80.0f, 8.0f);
        mover->Enable();
        // Hands the contact over directly, so the car does not have to touch the mover and its
        // position matters only for the distance rule.
        mover->ItemGet(c.car());
        EXPECT_EQ(mover->movingItem, !c.stops);
        EXPECT_EQ(EngineOn(*mover), !c.stops);
        mover->Disable();
    }
}

// What enters its trigger while it drives, as the physics step hands it over.
TEST_F(MovingObstacleTest, ItsTriggerStopsItForObstaclesTheirPartsAndCarsInCrashPhysics) {
    struct Case {
        const char* what;
        std::function<engine::Collider*()> other;
        bool stops;
    };
    // Makes a collider whose own object carries an Item of the given kind, the simplest form of
    // obstacle.
    const auto item = [this](const char* name, K kind) {
        engine::Collider* collider = MakeCollider(name, "Item");
        collider->gameObject()->AddComponent<Item>()->itemType = kind;
        return collider;
    };
    // The part has neither the Item tag nor an Item of its own, so the verdict has to come from
    // its parent: a barricade's part stops the mover, a coin's part does not.
    const auto part = [this, item](K kind) {
        engine::Collider* owner = item("Owner", kind);
        return MakeCollider("Part", "Untagged", owner->transform());
    };
    // Varies the tag, the police component and the body separately. The cases show that a car
    // needs a dynamic body and a matching tag, and that an enemy-tagged one must also be a random
    // police car.
    const auto car = [this](const char* tag, bool police, int body) {  // body: 0 none, 1 kinematic, 2 dynamic
        engine::Collider* collider = MakeCollider("Car", tag);
        if (police) collider->gameObject()->AddComponent<ControllerEnemyRandom>();
        if (body) AddBody(*collider, body == 1);
        return collider;
    };
    const std::vector<Case> cases = {
        {"a plain obstacle", [&] { return item("Cone", K::Obstacle); }, true},
        {"a barricade", [&] { return item("Barricade", K::Obstacle_Barricade); }, true},
        {"a crossing car", [&] { return item("Crossing", K::Cross_Moving_Obstacle); }, true},
        {"a falling obstacle", [&] { return item("Falling", K::Vertical_Obstacle); }, true},
        {"a tunnel wall", [&] { return item("Wall", K::TunnelWall); }, true},
        {"a tunnel piece above 20", [&] { return item("Tunnel", K::TunnelEntrance2R); }, false},
        {"a coin", [&] { return item("Coin", K::Coin); }, false},
        {"a coin column", [&] { return item("Column", K::Vertical_Coins); }, false},
        {"a part of a barricade", [&] { return part(K::Obstacle_Barricade); }, true},
        {"a part of a coin", [&] { return part(K::Coin); }, false},
        {"the player's car in crash physics", [&] { return car("Player", false, 2); }, true},
        {"the player's car driving (kinematic)", [&] { return car("Player", false, 1); }, false},
        {"a player-tagged collider without a body", [&] { return car("Player", false, 0); }, false},
        {"a police car in crash physics", [&] { return car("Enemy", true, 2); }, true},
        {"an enemy-tagged body that is no random police car", [&] { return car("Enemy", false, 2); }, false},
        {"an untagged body in crash physics", [&] { return car("Untagged", false, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovingObstacle* mover = MakeMover("Mover", 80.0f, 8.0f);
        mover->Enable();
        // Called after Enable, since a contact that arrives before the mover drives is ignored.
        mover->OnTriggerEnter(c.other());
        EXPECT_EQ(mover->movingItem, !c.stops);
        mover->Disable();
    }
}

// Its own step keeps the base's duties: the lights follow the night, and a smashed copy flies.
TEST_F(MovingObstacleTest, ItsStepSwitchesItsLightsAtNightAndFliesItsThrownCopy) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, -8.0f);
    engine::GameObject* lamp = Make("HeadLights", mover->transform());
    // The lamp is created active, so finding it off after Enable shows that placing the mover by
    // day switched it off.
    mover->lights = {lamp};
    mover->Enable();
    EXPECT_FALSE(lamp->activeSelf());
    SettingMaterial* look = SettingMaterial::Instance();
    ASSERT_NE(look, nullptr);
    // Lowest brightness stands for night here. The lights do not react at once, so the step below
    // lasts slightly more than the one second allowed.
    look->brightness = look->brightnessMin;
    StepSeconds(1.1);
    EXPECT_TRUE(lamp->activeSelf()) << "on within a second of the night";

    mover->ThrowClon(mover, {0.0f, 0.0f, -1.0f}, 50.0f, 0.0f, 2.0f, false);
    // Stops the test here if no copy was made, because the next line reads the copy's position.
    ASSERT_NE(mover->clon.get(), nullptr);
    const glm::vec3 from = mover->clon->transform()->position();
    StepFrames(2);
    // Two frames at 0.625 each move the copy 1.25 towards negative z, just past the 1.0 required.
    EXPECT_LT(mover->clon->transform()->position().z, from.z - 1.0f) << "0.625 a frame";
}

TEST_F(MovingObstacleTest, AContactBeforeItDrivesIsIgnored) {
    MovingObstacle* mover = MakeMover("Mover", 40.0f, 8.0f);
    Race().isPlaying = false;
    mover->Enable();
    engine::Collider* cone = MakeCollider("Cone", "Item");
    cone->gameObject()->AddComponent<Item>()->itemType = K::Obstacle;
    // Had this contact been remembered, the mover would stay halted once the race begins, although
    // a plain obstacle stops a driving one.
    mover->OnTriggerEnter(cone);
    Race().isPlaying = true;
    StepFrames(1);
    EXPECT_TRUE(mover->movingItem);
}

}  // namespace

namespace {

// The shipped bin in the mover's lane, placed and started.
class MovingObstacleKnockTest : public MovingObstacleTest {
protected:
    // The bin is positioned before Enable and then stepped once. That step also advances a mover
    // that is already placed, so the tests make the bin first.
    Throw* BinAt(float z) {
        engine::GameObject* bin =
            engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/track/items/Throw.json");
        bin->transform()->SetPosition({kLaneX, 0.0f, z});
        auto* item = bin->GetComponent<Throw>();
        item->Enable();
        StepFrames(1);
        return item;
    }
    // A knocked bin is recognised by its return to exactly posStart, while the piece that flies
    // off is a separate object held in clon.
    static bool Knocked(const Throw& bin) { return bin.transform()->position() == PatternSystem::posStart; }
};

TEST_F(MovingObstacleKnockTest, ItKnocksABinInItsWayAsideByPhysicsAndDrivesOn) {
    // The bin lies 6 units ahead of the mover, which drives towards negative z.
    Throw* bin = BinAt(34.0f);
    MovingObstacle* mover = MakeMover("Mover", 40.0f, -8.0f);
    random.Value(1.0f);  // the slowest, 1.5 a second
    mover->Enable();
    // The lambda lets the wait and its result form one assertion. 300 frames are 5 seconds, in
    // which a mover at 1.5 a second covers 7.5 units, more than the 6 between the two centres.
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 300 && !Knocked(*bin); ++frame) StepFrames(1);
        return Knocked(*bin);
    }());
    EXPECT_TRUE(mover->movingItem);
    ASSERT_NE(bin->clon.get(), nullptr);
    const auto* flying = bin->clon->GetComponent<engine::Rigidbody>();
    ASSERT_NE(flying, nullptr) << "the whole bin flies";
    // A kinematic body would not respond to forces, so this shows that the flying bin is left to
    // the physics.
    EXPECT_FALSE(flying->isKinematic);
    const float z = Z(*mover);
    StepFrames(30);
    EXPECT_LT(Z(*mover), z) << "it drove on";
}

// Within a second of its own throw the mover knocks nothing.
TEST_F(MovingObstacleKnockTest, AMoverThrownWithinTheLastSecondLeavesABinAlone) {
    struct Case {
        float thrownAgo;
        bool knocks;
    };
    // 0.9 and 1.1 seconds lie close on either side of the one-second limit, and the exact limit is
    // left untested.
    for (const Case& c : {Case{0.5f, false}, Case{0.9f, false}, Case{1.1f, true}}) {
        SCOPED_TRACE(c.thrownAgo);
        // At z 200 the bin is 120 away from the mover, so only the contact handed over below can
        // knock it.
        Throw* bin = BinAt(200.0f);
        MovingObstacle* mover = MakeMover("Mover", 80.0f, 8.0f);
        mover->Enable();
        // Backdates the throw on the engine's own clock, which saves waiting and needs no real
        // throw.
        mover->throwTime = engine::Time::time() - c.thrownAgo;
        mover->OnTriggerEnter(bin->GetComponent<engine::Collider>());
        EXPECT_EQ(Knocked(*bin), c.knocks);
        // Checked in all three cases: a bin does not stop the mover, whether it is knocked aside
        // or left alone.
        EXPECT_TRUE(mover->movingItem);
        mover->Disable();
    }
}

}  // namespace
