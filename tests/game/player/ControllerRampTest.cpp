/*
 * Takes the car over ramps, off bus roofs and past fall markers, and checks its flight, landing,
 * pay and mission count. The car's progress is held in flags: rampIn while it climbs, rampOut
 * while it leaves, with ramp naming the piece it is on, and IsRamp turning false once it has
 * landed. Some tests drive whole frames through the shipped prefabs, others call a trigger
 * directly to check one transition. Most run a frame after building a prefab, because its pieces
 * look each other up only then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleFall.h"
#include "tests/support/CarFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using DI = Controller::DirectionInput;

// tParab is the flight clock before the step and factor scales how fast it advances. A sign of 0
// asks for a velocity of exactly zero, 1 for upward and -1 for downward.
struct ParabCase {
    float tParab;
    float factor;
    int sign;  // of the vertical velocity
};

// One flight step alone: a velocity, and the flight clock advanced by frame time x factor.
class ControllerParabolicMoveTest : public testing_support::CarFixture,
                                    public ::testing::WithParamInterface<ParabCase> {};

TEST_P(ControllerParabolicMoveTest, TheVerticalVelocityStartsAtZeroPeaksAndTurnsDown) {
    const ParabCase c = GetParam();
    car->tParab = c.tParab;
    // The 7 and the 3 are there to be overwritten: the step sets the velocity from the clock
    // instead of adding to the old one, and z must come out as 0.
    car->parabDir = glm::vec3(0.0f, 7.0f, 3.0f);
    // The velocity comes from the clock's value before it advances: starting at 0 it is exactly 0,
    // although the clock has moved on by the end of the call.
    car->ParabolicMove(c.factor);
    if (c.sign == 0)
        EXPECT_EQ(car->parabDir.y, 0.0f);
    else
        EXPECT_EQ(car->parabDir.y > 0.0f ? 1 : -1, c.sign) << car->parabDir.y;
    EXPECT_EQ(car->parabDir.z, 0.0f);
    EXPECT_FLOAT_EQ(car->tParab, c.tParab + engine::Time::deltaTime() * c.factor);
}

// The rows close in on the turning point: still upward at 0.0340, downward at 0.0360. The row at
// 1.0 shows a late velocity that is still downward.
INSTANTIATE_TEST_SUITE_P(Ramp, ControllerParabolicMoveTest,
                         ::testing::Values(ParabCase{0.0f, 1.0f, 0}, ParabCase{0.0177f, 1.0f, 1},
                                           ParabCase{0.0340f, 2.0f, 1}, ParabCase{0.0360f, 1.0f, -1},
                                           ParabCase{1.0f, 2.0f, -1}));

TEST_F(ControllerParabolicMoveTest, ThePeakLiesNearAFiftySixthOfASecond) {
    // Sets the clock anew for each sample, because ParabolicMove advances it and the next reading
    // would otherwise be taken at a later time.
    const auto velocityAt = [this](float tp) {
        car->tParab = tp;
        car->ParabolicMove(1.0f);
        return car->parabDir.y;
    };
    // A 56th of a second is about 0.0179. The samples at 0.0150 and 0.0205, one on each side, must
    // both be lower than the one at 0.0177.
    const float peak = velocityAt(0.0177f);
    EXPECT_GT(peak, velocityAt(0.0150f));
    EXPECT_GT(peak, velocityAt(0.0205f));
    EXPECT_NEAR(peak, 0.0015384f, 1e-6f);
}

// The car at race speed 10 driving into the shipped ramp assemblies: the plain ramp, and the bus
// with a rear ramp whose roof is the platform.
class ControllerRampTest : public testing_support::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // The prefabs are loaded by paths relative to this root, so it is set before any test
        // builds one.
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        // The car's ground search must see the prefabs' ramp and ground layers besides the test
        // floor, or the car would find nothing to climb or land on.
        car->groundMask = FloorMask() | LayerBit("Ramp") | LayerBit("Ground");
        car->BlockInput();
        MakeFloor({-10.0f, -0.2f, 0.0f}, {10.0f, 0.0f, 90.0f});  // as long as the shipped floors
        missions = Make("Missions")->AddComponent<Missions>();
        Race().speed = 10.0f;
    }
    // Turns a layer's index into its mask bit, so that several layers can be joined with |: index
    // 3 gives 8.
    static std::uint32_t LayerBit(const char* name) { return 1u << engine::TagsAndLayers::NameToLayer(name); }

    engine::GameObject* Place(const char* prefab, float z) {
        engine::GameObject* go = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        go->transform()->SetPosition({0.0f, 0.0f, z});
        return go;
    }
    engine::GameObject* PlainRamp(float z = 20.0f) { return Place("prefabs/track/items/Ramp.json", z); }
    engine::GameObject* RampBus(float z = 20.0f) { return Place("prefabs/track/items/RampBus.json", z); }
    static Ramp* PieceOf(engine::GameObject* assembly, const char* name) {
        return assembly->transform()->Find(name)->gameObject()->GetComponent<Ramp>();
    }

    // Drives until the car has taken a ramp and is off it again.
    struct Drive {
        float score = 0.0f;
        bool onPlatform = false;
        bool landed = false;
    };
    // Ends on the first frame off the ramp after one on it, so the approach is not taken for a
    // landing. The callback runs before the flags are read, so a callback that steps a frame
    // itself has its result counted too. If 600 frames pass without a landing, landed stays false,
    // which the tests assert before they look at the score.
    template <class EachFrame> Drive DriveOver(EachFrame eachFrame) {
        const float before = Race().distance;
        Drive d;
        bool onRamp = false;
        for (int frame = 0; frame < 600; ++frame) {
            StepFrames(1);
            eachFrame();
            onRamp = onRamp || car->IsRamp();
            d.onPlatform = d.onPlatform || car->rampPlatformOut;
            if (onRamp && !car->IsRamp()) {
                d.landed = true;
                break;
            }
        }
        d.score = Race().distance - before;
        return d;
    }
    Drive DriveOver() {
        return DriveOver([] {});
    }
    float RampCount() const { return missions->oneRaceMissionsProgress["RAMP"]; }

    Missions* missions = nullptr;
};

TEST_F(ControllerRampTest, APlainRampPaysRampFiftyCountsOnceAndLandsLevelExactlyOnTheRoad) {
    PlainRamp();
    testing_support::LogCapture log;
    float peak = 0.0f;
    const Drive d = DriveOver([&] { peak = std::max(peak, car->transform()->position().y); });

    ASSERT_TRUE(d.landed);
    EXPECT_GT(peak, 1.0f) << "the car climbed";
    EXPECT_FLOAT_EQ(d.score, 50.0f);
    EXPECT_TRUE(log.Contains("pop-up 'RAMP\n+50'")) << log.Text();
    EXPECT_EQ(RampCount(), 1.0f);
    EXPECT_NEAR(car->transform()->position().y, car->GetGroundHeight(), 1e-5f) << "box bottom on the ground, no offset";
    // This quaternion, with w first, means no rotation. The comparison is exact, so a car left
    // slightly tilted would fail.
    EXPECT_EQ(car->transform()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(car->GetShadow()->gameObject()->activeSelf());
    StepFrames(60);
    EXPECT_EQ(RampCount(), 1.0f) << "one landing, one count";
}

TEST_F(ControllerRampTest, ABusRampLandsOnTheRoofDropsAndPaysRampBusHundredOnce) {
    RampBus();
    testing_support::LogCapture log;
    const Drive d = DriveOver();

    ASSERT_TRUE(d.landed);
    EXPECT_TRUE(d.onPlatform);
    EXPECT_FLOAT_EQ(d.score, 100.0f);
    EXPECT_TRUE(log.Contains("pop-up 'RAMP BUS\n+100'")) << log.Text();
    // The line break is part of the search text, because it tells the plain pop-up from the bus
    // one. The bus pay must replace the plain pay, not come on top of it.
    EXPECT_FALSE(log.Contains("pop-up 'RAMP\n")) << log.Text();
    // The car comes down twice, on the roof and then on the road, yet the mission counts one ramp.
    EXPECT_EQ(RampCount(), 1.0f);
    EXPECT_NEAR(car->transform()->position().y, car->GetGroundHeight(), 1e-5f);
}

TEST_F(ControllerRampTest, MissingThePlatformStillPaysRampBusHundred) {
    engine::GameObject* bus = RampBus();
    StepFrames(1);  // the pieces find the roof
    // The roof is moved only after the pieces have found it, so the ramp still counts as a bus
    // ramp while its platform is far out of reach. The pay therefore follows the kind of ramp, not
    // the touch of the roof.
    bus->transform()->Find("Roof")->SetLocalPosition({0.0f, 2.4f, 200.0f});
    const Drive d = DriveOver();

    ASSERT_TRUE(d.landed);
    EXPECT_FALSE(d.onPlatform);
    EXPECT_FLOAT_EQ(d.score, 100.0f);
}

TEST_F(ControllerRampTest, ASwipeWhileClimbingLeavesAtOnceAndLandsOnTheRoadForFifty) {
    RampBus();
    bool swiped = false, leftAtOnce = false;
    const Drive d = DriveOver([&] {
        // Waits until the car is climbing and above 0.6, so the swipe comes on the slope and not
        // at its foot, and happens only once.
        if (swiped || !car->rampIn || car->transform()->position().y < 0.6f) return;
        swiped = true;
        car->directInput = DI::Right;
        // The frame is stepped inside the callback so that the flags can be read right after it:
        // leaving must begin in the very frame that takes the input.
        StepFrames(1);
        car->directInput = DI::Null;
        leftAtOnce = car->rampOut && !car->rampIn && car->rampCancel;
    });

    ASSERT_TRUE(swiped);
    EXPECT_TRUE(leftAtOnce);
    ASSERT_TRUE(d.landed);
    EXPECT_FALSE(d.onPlatform);
    // Left to itself this bus ramp pays 100; the cancelled climb is paid as a plain one.
    EXPECT_FLOAT_EQ(d.score, 50.0f);
}

TEST_F(ControllerRampTest, AnEntryOfTheSameRampDoesNotRestartTheClimbOneOfAnotherDoes) {
    engine::GameObject* first = PlainRamp();
    engine::GameObject* other = PlainRamp(60.0f);
    StepFrames(1);
    car->TriggerRampIn(PieceOf(first, "Ini"));
    // A few frames of climbing bring t above zero. Without that, a restart, which sets t to 0,
    // could not be told from no restart.
    StepFrames(3);
    const float t = car->t;
    const glm::quat from = car->currRot;
    ASSERT_GT(t, 0.0f);

    car->OnTriggerEnter(first->transform()->Find("Ini")->gameObject()->GetComponent<engine::Collider>());
    EXPECT_EQ(car->t, t);
    EXPECT_EQ(car->currRot, from);
    EXPECT_EQ(car->ramp, PieceOf(first, "Ini"));

    car->OnTriggerEnter(other->transform()->Find("Ini")->gameObject()->GetComponent<engine::Collider>());
    EXPECT_EQ(car->t, 0.0f);
    EXPECT_TRUE(car->rampIn);
    EXPECT_EQ(car->ramp, PieceOf(other, "Ini"));
}

TEST_F(ControllerRampTest, AnExitOfTheSameRampRestartsLeavingOnlyWhenNotAlreadyLeaving) {
    engine::GameObject* ramp = PlainRamp();
    StepFrames(1);
    engine::Collider* fin = ramp->transform()->Find("Fin")->gameObject()->GetComponent<engine::Collider>();
    car->TriggerRampIn(PieceOf(ramp, "Ini"));

    car->OnTriggerEnter(fin);
    ASSERT_TRUE(car->rampOut);
    // Planted as a marker: a second start of the leaving would clear it, so its survival shows
    // that the repeated exit was ignored.
    car->jumpedOffRamp = true;
    car->OnTriggerEnter(fin);
    EXPECT_TRUE(car->jumpedOffRamp) << "already leaving: not restarted";
}

TEST_F(ControllerRampTest, RidingTheTopPullsACarJustAboveTheSlopeDownOntoIt) {
    engine::GameObject* ramp = PlainRamp();
    StepFrames(1);
    Ramp* slope = PieceOf(ramp, "GroundRamp");
    car->TriggerRampOut(slope);
    // The car already has the slope's tilt, so the update has only the gap left to close.
    car->transform()->SetLocalRotation(slope->GetRampRot());
    // Over the slope's middle, its bottom 0.05 above the surface along the slope's up.
    const auto* box = slope->GetComponent<engine::Collider>();
    engine::RaycastHit hit;
    const glm::vec3 above = slope->transform()->position() + slope->transform()->up() * 2.0f;
    // The ray starts 2 units out along the slope's up and runs back against it, which gives the
    // exact surface point to measure from.
    ASSERT_TRUE(box->Raycast(engine::Ray{above, -slope->transform()->up()}, hit, 5.0f));
    car->transform()->SetPosition(hit.point + slope->transform()->up() * 0.05f);

    car->UpdateRampOut();

    const glm::vec3 bottom = car->transform()->position();
    // Measures only along the slope's up, so any sliding along the surface does not count. The gap
    // of 0.05 has to shrink to within 0.001.
    EXPECT_NEAR(glm::dot(bottom - hit.point, slope->transform()->up()), 0.0f, 1e-3f);
}

TEST_F(ControllerRampTest, DrivingOffABusRoofFallsAndPaysFallHundredOnLanding) {
    Place("prefabs/track/items/Bus.json", 20.0f);
    car->transform()->SetPosition({0.0f, 2.5f, 18.0f});
    testing_support::LogCapture log;
    const float before = Race().distance;
    bool fell = false;
    // Runs until a fall has been seen and is over again. The flag is false before the car reaches
    // the roof's edge too, so it cannot end the loop by itself.
    for (int frame = 0; frame < 300 && !(fell && !car->obstacleFall); ++frame) {
        StepFrames(1);
        fell = fell || car->obstacleFall;
    }

    ASSERT_TRUE(fell);
    EXPECT_FLOAT_EQ(Race().distance - before, 100.0f);
    EXPECT_TRUE(log.Contains("pop-up 'FALL\n+100'")) << log.Text();
    EXPECT_NEAR(car->transform()->position().y, car->GetGroundHeight(), 1e-5f);
    EXPECT_EQ(car->transform()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(RampCount(), 0.0f) << "a fall is no ramp";
}

TEST_F(ControllerRampTest, AFallMarkerLeftOnARampIsIgnoredAndAFallGroundedAtOnceOnlyResets) {
    engine::GameObject* ramp = PlainRamp();
    StepFrames(1);
    ObstacleFall* marker = Make("Marker")->AddComponent<ObstacleFall>();
    car->TriggerRampOut(PieceOf(ramp, "Ini"));
    car->ObstacleFall(marker);
    EXPECT_FALSE(car->obstacleFall) << "on a ramp";

    // Takes the car off the ramp, so the same marker that was just ignored is now accepted.
    car->RampReset();
    car->ObstacleFall(marker);
    ASSERT_TRUE(car->obstacleFall);
    const float before = Race().distance;
    StepFrames(1);  // grounded on the road in its first frame
    EXPECT_FALSE(car->obstacleFall);
    // The car was on the road all along, so the fall ends without the pay of 100 that a real drop
    // from a roof earns.
    EXPECT_EQ(Race().distance, before);
}

TEST_F(ControllerRampTest, ARampMetWhileLeavingAnotherTiltsTheCarToItAtOnceAndEndsTheFlight) {
    engine::GameObject* first = PlainRamp();
    engine::GameObject* next = PlainRamp(60.0f);
    StepFrames(1);
    car->TriggerRampOut(PieceOf(first, "Ini"));
    // A downward speed as if in mid-flight, planted so that the clearing of it can be seen.
    car->parabDir = glm::vec3(0.0f, -3.0f, 0.0f);
    Ramp* entry = PieceOf(next, "Ini");

    car->TriggerRampIn(entry);

    EXPECT_TRUE(car->rampIn);
    EXPECT_FALSE(car->rampOut);
    EXPECT_EQ(car->parabDir, glm::vec3(0.0f));
    EXPECT_EQ(car->t, 0.0f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: close to 1 means equal tilt.
    EXPECT_GT(glm::abs(glm::dot(car->transform()->localRotation(), entry->GetRampRot())), 1.0f - 1e-6f);
    // currRot must hold the new tilt and not the one from before the entry, so that it agrees with
    // the car at t = 0.
    EXPECT_EQ(car->currRot, car->transform()->localRotation());
}

TEST_F(ControllerRampTest, TheRampObstaclesOwnBoxSendsACentredCarUpItsGroundRamp) {
    engine::GameObject* ramp = PlainRamp();
    StepFrames(1);
    ControllerEnemyFollow* chaser = MakeCar<ControllerEnemyFollow>("Chaser", {0.0f, 0.1f, 5.0f});
    // Both kinds of car go through the same ItemGet call on the ramp's root item and must end up
    // on its GroundRamp piece. The cast gives the list a single element type.
    for (Controller* c : {car, static_cast<Controller*>(chaser)}) {
        SCOPED_TRACE(c->gameObject()->name);
        ramp->GetComponent<Item>()->ItemGet(c);
        EXPECT_TRUE(c->rampIn);
        EXPECT_EQ(c->ramp, PieceOf(ramp, "GroundRamp"));
    }
}

TEST_F(ControllerRampTest, RampTriggersAndFallMarkersAreIgnoredWhileChangingLanesOrCrashed) {
    engine::GameObject* ramp = PlainRamp();
    StepFrames(1);
    engine::Collider* ini = ramp->transform()->Find("Ini")->gameObject()->GetComponent<engine::Collider>();
    engine::Collider* fin = ramp->transform()->Find("Fin")->gameObject()->GetComponent<engine::Collider>();
    engine::GameObject* edge = Make("Edge");
    edge->AddComponent<ObstacleFall>();
    engine::Collider* marker = edge->AddComponent<engine::BoxCollider>();
    auto* body = car->GetComponent<engine::Rigidbody>();
    // set switches one state on or off, on the car or on its rigidbody. blocksFall tells whether
    // that state also stops fall markers: the two lane change states stop only the ramp pieces,
    // crash physics stops both.
    struct Row {
        const char* state;
        void (*set)(Controller&, engine::Rigidbody&, bool);
        bool blocksFall;
    };
    const Row rows[] = {
        {"first half of a lane change", [](Controller& c, engine::Rigidbody&, bool on) { c.changeLane1Half = on; }, false},
        {"lane change begun this frame", [](Controller& c, engine::Rigidbody&, bool on) { c.changeLaneDetected = on; }, false},
        {"crash physics", [](Controller&, engine::Rigidbody& b, bool on) { b.isKinematic = !on; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // Without a remembered ramp, an ignored entry cannot be put down to the car having met the
        // same ramp before.
        car->ramp = nullptr;
        row.set(*car, *body, true);
        car->OnTriggerEnter(ini);
        car->OnTriggerEnter(fin);
        EXPECT_FALSE(car->IsRamp());
        car->OnTriggerExit(marker);
        EXPECT_EQ(car->obstacleFall, !row.blocksFall);
        // Each row undoes its state and clears the fall it may have started, so the next row reads
        // only its own effect.
        row.set(*car, *body, false);
        car->obstacleFall = false;
    }
    // The same piece that was ignored in every row is now accepted, so it was the states that
    // blocked it and not the piece.
    car->OnTriggerEnter(ini);
    EXPECT_TRUE(car->rampIn) << "free again";
}

}  // namespace
