/*
 * Brings a car into contact with an obstacle in a running race and checks what the contact
 * changed: life, side-hit credit, speed, score, coins, sound and logged events. Most tests place a
 * pair by hand and call HitObstaclePlayer; the last one lets the physics step make the contact. A
 * contact is ignored, smashes the obstacle, is taken by the shield, or counts as a front or side
 * hit. The cases share one race, so ReadyRace has to run after the objects are built and before a
 * case makes its own changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::AnalyticsEvent;
using testing_support::AnalyticsEventsIn;
using K = Item::TypeItem;

// A race of the game scene with the tutorial done, one life and a side-hit credit of 2; the
// player's car of each case is a fresh car with a 1 x 1 x 2 box driving +z, and the obstacle
// a 1 x 1 x 1 box of one life ahead in the middle lane.
class ObstacleTypeHitTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    ObstacleType* MakeObstacle(K kind) {
        engine::GameObject* body = Make("Obstacle");
        // The tests place their cars relative to this z: 499 is in front of the obstacle and 500
        // beside it.
        body->transform()->SetPosition({0.0f, 0.0f, 500.0f});
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 1.0f};
        auto* made = body->AddComponent<ObstacleType>();
        made->itemType = kind;
        made->decreaseLife = 1;
        StepFrames(1);  // its start finds its box and takes its analytics name
        return made;
    }
    // Steps no frame, unlike MakeObstacle, so the car is exactly where it was put when the contact
    // is called. A test that steps time afterwards has to place it again.
    Controller* MakeCar(float x, float z) {
        engine::GameObject* body = Make("TestCar");
        body->transform()->SetPosition({x, 0.0f, z});
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 2.0f};
        return body->AddComponent<Controller>();
    }
    // Speed, score and coins are left as the race has them, which is why the tests compare those
    // as differences.
    static void ReadyRace() {
        Race().ageless = false;
        Race().life = 1.0f;
        Race().sideHit = 2.0f;
        Run().raceShieldHits = 0;
        // A clip still playing from an earlier case would otherwise be reported as the sound of
        // the next contact.
        for (const char* clip : {"Hit", "HitDead"}) SoundManager::Instance()->Stop(clip);
    }
    static std::string SoundPlaying() {
        // The fatal sound is looked for first, so it is the one reported when both clips are
        // playing. An empty result means that neither is.
        for (const char* clip : {"HitDead", "Hit"})
            if (SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying()) return clip;
        return "";
    }
};

// The running values are large sums: what a contact added is compared to the hundredth.
float Hundredths(float value) { return std::round(value * 100.0f) / 100.0f; }

// What a contact changed.
struct Outcome {
    // Holds what HitObstaclePlayer returned: true for a front or side hit that no shield or nitro
    // took. The cases fill this struct by position, so a field added or moved here shifts the
    // meaning of each row.
    bool hitUnshielded = false;
    float life = 0.0f;
    float sideHitCredit = 0.0f;
    float speedLost = 0.0f;
    float scoreGained = 0.0f;
    int coinsGained = 0;
    bool obstacleThrown = false;
    // Read from the car's own sideHit flag, which is not the race's sideHit credit held above.
    bool carBounced = false;
    int shieldHitsLeft = 0;
    std::string sound;
    std::vector<AnalyticsEvent> events;

    // Compares the floats exactly. That works because the speed and score differences are rounded
    // first: a loss near 2.7 becomes 270 / 100, the same float as the literal 2.7f.
    bool operator==(const Outcome&) const = default;
    // Lets the test framework print both outcomes in readable form when they differ.
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
        out << "{hit " << o.hitUnshielded << ", life " << o.life << ", credit " << o.sideHitCredit << ", speed -"
            << o.speedLost << ", score +" << o.scoreGained << ", coins +" << o.coinsGained << ", thrown "
            << o.obstacleThrown << ", bounced " << o.carBounced << ", shield hits " << o.shieldHitsLeft << ", sound '"
            << o.sound << "', events";
        for (const AnalyticsEvent& e : o.events) out << ' ' << e;
        return out << '}';
    }
};

struct HitCase {
    const char* what;
    K kind;
    bool carInFront;  // else beside the obstacle
    // May be empty, for cases that need no more than the plain race.
    std::function<void(Controller&, ObstacleType&)> before;
    Outcome outcome;
};

TEST_F(ObstacleTypeHitTest, ThePlayersContactDecidesSmashShieldFrontOrSide) {
    const auto nitro = [](Controller& car, ObstacleType&) { car.sprintTime = 5.0f; };
    const auto shield = [](Controller& car, ObstacleType&) {
        car.isShield = true;
        Run().raceShieldHits = 1;
    };
    // An ordinary side hit lowers the credit from 2 to 1, costs 2.7 of speed and spares the life.
    // With one credit left it kills instead, and no speed is taken. Nitro earns 50 for most of the
    // kinds tried here, 500 and ten coins for a barricade and nothing for a falling obstacle. A
    // shield takes the hit without a reward, but does not keep the car from bouncing off a side.
    const std::vector<HitCase> cases = {
        {"ageless", K::Obstacle, true, [](Controller&, ObstacleType&) { Race().ageless = true; },
         {false, 1, 2, 0, 0, 0, false, false, 0, "", {}}},
        {"no life left", K::Obstacle, true, [](Controller&, ObstacleType&) { Race().life = 0.0f; },
         {false, 0, 2, 0, 0, 0, false, false, 0, "", {}}},
        {"nitro into an obstacle", K::Obstacle, true, nitro, {false, 1, 2, 0, 50, 0, true, false, 0, "Hit", {}}},
        {"nitro into a moving obstacle", K::Moving_Obstacle, true, nitro,
         {false, 1, 2, 0, 50, 0, true, false, 0, "Hit", {}}},
        {"nitro into a crossing car", K::Cross_Moving_Obstacle, true, nitro,
         {false, 1, 2, 0, 50, 0, true, false, 0, "Hit", {}}},
        {"nitro into a barricade: the police-hit reward", K::Obstacle_Barricade, true, nitro,
         {false, 1, 2, 0, 500, 10, true, false, 0, "Hit", {}}},
        {"nitro into a falling obstacle: no reward", K::Vertical_Obstacle, true, nitro,
         {false, 1, 2, 0, 0, 0, true, false, 0, "Hit", {}}},
        {"nitro into an obstacle that stays: the car bounces", K::Obstacle, true,
         [](Controller& car, ObstacleType& obstacle) {
             car.sprintTime = 5.0f;
             // The obstacle then keeps its place instead of going to posStart, and the bounce is
             // what parts the car from it.
             obstacle.hitObstacleHide = false;
         },
         {false, 1, 2, 0, 50, 0, false, true, 0, "Hit", {}}},
        {"a shield takes the front hit", K::Obstacle, true, shield, {false, 1, 2, 0, 0, 0, true, false, 0, "Hit", {}}},
        {"a shield takes the side hit: the car still bounces", K::Obstacle, false, shield,
         {false, 1, 2, 0, 0, 0, true, true, 0, "Hit", {}}},
        {"a front hit kills", K::Obstacle, true, nullptr,
         {true, 0, 2, 0, 0, 0, false, false, 0, "HitDead", {{"Dead_1", "FrontHit", "P*_Obstacle"}}}},
        {"a side hit takes a credit and speed", K::Obstacle, false, nullptr,
         {true, 1, 1, 2.7f, 0, 0, false, true, 0, "Hit", {}}},
        {"a side hit on the last credit kills", K::Obstacle, false,
         [](Controller&, ObstacleType&) { Race().sideHit = 1.0f; },
         {true, 0, 0, 0, 0, 0, false, true, 0, "HitDead", {{"Dead_1", "SideHit", "P*_Obstacle"}}}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ObstacleType* obstacle = MakeObstacle(c.kind);
        // In front, the car's box ends at z 500, inside the obstacle's 499.5 to 500.5, with its
        // centre line within the width. Beside it, the box starts at x 0.5, just touching the
        // obstacle's side, and the centre at x 1 is outside the width, so it is a side hit.
        Controller* car = c.carInFront ? MakeCar(0.0f, 499.0f) : MakeCar(1.0f, 500.0f);
        ReadyRace();
        // Calling an empty std::function throws, hence the test. It comes after ReadyRace, which
        // would otherwise undo what the case sets.
        if (c.before) c.before(*car, *obstacle);
        // Read right before the contact, so the frame stepped while building the obstacle does not
        // enter the differences.
        const float speed = Race().speed;
        const float score = Race().distance;
        const int coins = Race().coin;
        testing_support::LogCapture log;

        Outcome o;
        o.hitUnshielded = obstacle->HitObstaclePlayer(car);
        o.life = Race().life;
        o.sideHitCredit = Race().sideHit;
        o.speedLost = Hundredths(speed - Race().speed);
        o.scoreGained = Hundredths(Race().distance - score);
        o.coinsGained = Race().coin - coins;
        o.obstacleThrown = obstacle->transform()->position() == PatternSystem::posStart;
        o.carBounced = car->sideHit;
        o.shieldHitsLeft = Run().raceShieldHits;
        o.sound = SoundPlaying();
        o.events = AnalyticsEventsIn(log);
        EXPECT_EQ(o, c.outcome);
        // The next case steps a frame while building at the same spot, where a pair left active
        // could still touch the new obstacle.
        obstacle->gameObject()->SetActive(false);
        car->gameObject()->SetActive(false);
    }
}

TEST_F(ObstacleTypeHitTest, ASecondSideHitBeforeTheRecoveryKills) {
    ObstacleType* first = MakeObstacle(K::Obstacle);
    ObstacleType* second = MakeObstacle(K::Obstacle);
    // Moved away from the first, as both are made at the same place, so each contact concerns one
    // obstacle.
    second->transform()->SetPosition({0.0f, 0.0f, 530.0f});
    Controller* car = MakeCar(1.0f, 500.0f);
    ReadyRace();
    testing_support::LogCapture log;
    EXPECT_TRUE(first->HitObstaclePlayer(car));
    EXPECT_EQ(Race().sideHit, 1.0f);
    EXPECT_GT(Race().life, 0.0f);
    EXPECT_GT(Race().sideHitCounterReset, Race().starterFirstSideHitCounterReset)
        << "the recovery of a later side hit, not the shorter one of the race's first";
    // Shorter than the recovery, so the credit is still 1 when the second hit comes and drops to
    // 0.
    StepSeconds(1.0);
    // The frames just stepped may have moved the car, so it is put beside the second obstacle
    // explicitly.
    car->transform()->SetPosition({1.0f, 0.0f, 530.0f});
    EXPECT_TRUE(second->HitObstaclePlayer(car));
    EXPECT_LE(Race().life, 0.0f);
    // One event for two hits: the first cost just a credit and logged no death.
    EXPECT_EQ(AnalyticsEventsIn(log), (std::vector<AnalyticsEvent>{{"Dead_1", "SideHit", "P*_Obstacle"}}));
}

TEST_F(ObstacleTypeHitTest, AShieldWithHitsLeftStaysOnAndOneWithoutGoesOff) {
    // With two hits the shield has one left and stays on. With one it falls to zero and goes off,
    // yet still takes that hit, so the life remains 1 both times.
    for (const int hits : {2, 1}) {
        SCOPED_TRACE(hits);
        ObstacleType* obstacle = MakeObstacle(K::Obstacle);
        Controller* car = MakeCar(0.0f, 499.0f);
        ReadyRace();
        car->isShield = true;
        Run().raceShieldHits = hits;
        EXPECT_FALSE(obstacle->HitObstaclePlayer(car));
        EXPECT_EQ(Run().raceShieldHits, hits - 1);
        EXPECT_EQ(car->IsShieldActive(), hits > 1);
        EXPECT_EQ(Race().life, 1.0f);
        obstacle->gameObject()->SetActive(false);
        car->gameObject()->SetActive(false);
    }
}

// Dying on top of an obstacle throws the car as a hit from above does.
TEST_F(ObstacleTypeHitTest, AFatalHitFromHigherThanATopThirdThrowsTheCarLikeAHitFromAbove) {
    // At 0 the car's box centre is at 0.5, below the limit of about 0.83, and the default force
    // stays. At 0.5 it is at 1.0, above the limit, although the box bottom is still below the
    // obstacle's top.
    for (const float carY : {0.0f, 0.5f}) {
        SCOPED_TRACE(carY);
        ObstacleType* obstacle = MakeObstacle(K::Obstacle);
        Controller* car = MakeCar(0.0f, 499.0f);
        car->transform()->SetPosition({0.0f, carY, 499.0f});
        ReadyRace();
        // Starts from the default, so the air value can only come from the contact.
        car->SetForceMag(car->forceMagDefault);
        obstacle->HitObstaclePlayer(car);
        // box centres: car 0.5 above its position, obstacle 0.5 up plus a third of its height
        EXPECT_EQ(car->forceMag, carY + 0.5f > 0.5f + 1.0f / 3.0f ? car->GetForceMagAir() : car->forceMagDefault);
        obstacle->gameObject()->SetActive(false);
        car->gameObject()->SetActive(false);
    }
}

// The whole way: the race's car with the nitro on drives into a shipped cone, and the contact
// in the physics step smashes it and sends its copy flying.
TEST_F(ObstacleTypeHitTest, TheRacingCarWithTheNitroOnSmashesAConeItDrivesInto) {
    // The race's own car and not one from MakeCar, since it has to drive by itself for the physics
    // to bring about the contact.
    Controller* car = Run().GetPlayerController();
    ReadyRace();
    // Far longer than the 120 frames allowed below, so the nitro cannot run out before the cone is
    // reached.
    car->sprintTime = 100.0f;
    const glm::vec3 at = car->transform()->position();
    // Four units ahead at the car's own x, so driving straight on is enough to hit it.
    engine::GameObject* cone = engine::Instantiate(engine::PrefabRef("prefabs/track/items/Cone.json").Get(),
                                                   {at.x, 0.0f, at.z + 4.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* obstacle = cone->GetComponent<ObstacleType>();
    const float score = Race().distance;
    // Ends at the smash, so the copy is looked at while its flight has just begun; the limit keeps
    // a miss from looping forever.
    for (int frame = 0; frame < 120 && cone->transform()->position() != PatternSystem::posStart; ++frame) StepFrames(1);
    ASSERT_EQ(cone->transform()->position(), PatternSystem::posStart) << "the cone was never smashed";
    // Asserted, not just expected, because the lines below go through this copy.
    ASSERT_TRUE(obstacle->clon);
    EXPECT_TRUE(obstacle->clon->activeSelf());
    EXPECT_EQ(obstacle->clon->layer, engine::TagsAndLayers::NameToLayer("Throw"));
    EXPECT_EQ(Race().life, 1.0f);
    // At least the reward and not exactly it, because driving on adds to the distance during the
    // same frames.
    EXPECT_GE(Race().distance - score, Run().scoreAddObs);
}

}  // namespace
