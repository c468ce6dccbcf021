/*
 * Calls ItemGet directly on an obstacle with a car and checks what the hit does: life lost, a
 * police car stopped or pushed aside, the crash sound. One table varies the class of the car, the
 * other the place and state of a random police car. Each case makes the obstacle first, because
 * that steps a frame in which the race's car can move, and then the car, which puts the race's car
 * back on its round z. Nothing is stepped between that and ItemGet, so the distances hold exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using K = Item::TypeItem;

// Cars of classes the obstacles must not take for the ones they derive from.
class RandomPoliceKin : public ControllerEnemyRandom {};
// A dynamic_cast to the base class succeeds on these two kinds, while a comparison of exact types
// does not, so they tell the two ways of asking apart.
class PlayerKin : public Controller {};

// A race of the game scene with the race's car at z 100; the obstacle stands in the middle lane at z 130.
class ObstacleTypePoliceTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        Race().ageless = false;
    }
    ObstacleType* MakeObstacle(K kind) {
        engine::GameObject* body = Make("Obstacle");
        body->transform()->SetPosition({0.0f, 0.0f, playerZ + 30.0f});
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 1.0f};
        auto* made = body->AddComponent<ObstacleType>();
        made->itemType = kind;
        made->decreaseLife = 1;
        // The test's car does not exist yet in this frame, so the obstacle gets its first frame
        // without meeting it.
        StepFrames(1);
        return made;
    }
    // The race's car is put on a round z, so that "ahead" is exact.
    template <class Car> Car* MakeCar(float x, float aheadOfPlayer) {
        engine::Transform* player = Run().GetPlayerController()->transform();
        playerZ = 100.0f;
        // Only z is reset; the race's car keeps its lane and height.
        player->SetPosition({player->position().x, player->position().y, playerZ});
        engine::GameObject* body = Make("TestCar");
        body->transform()->SetPosition({x, 0.0f, playerZ + aheadOfPlayer});
        body->AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
        return body->AddComponent<Car>();
    }
    static bool HitDeadPlaying() { return SoundManager::Instance()->GetAudioWithName("HitDead")->IsPlaying(); }

    float playerZ = 100.0f;
};

TEST_F(ObstacleTypePoliceTest, TheOutcomeFollowsTheExactClassOfTheCar) {
    struct Case {
        const char* what;
        std::function<Controller*()> make;
        bool lifeTaken;
        bool policeStopped;
    };
    // The cars are made inside the loop, after the obstacle. The one called the player's is a
    // second Controller 29 ahead of the race's own car, so it is the class that counts and not
    // which car the run has registered.
    const std::vector<Case> cases = {
        {"the player's car", [this] { return MakeCar<Controller>(0.0f, 29.0f); }, true, false},
        {"a random police car", [this] { return MakeCar<ControllerEnemyRandom>(0.0f, 29.0f); }, false, true},
        {"a class derived from the random police car",
         [this] { return MakeCar<RandomPoliceKin>(0.0f, 29.0f); }, false, false},
        {"a class derived from the player's car", [this] { return MakeCar<PlayerKin>(0.0f, 29.0f); },
         false, false},
        {"the chasing police car", [this] { return MakeCar<ControllerEnemyFollow>(0.0f, 29.0f); }, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObstacleType* obstacle = MakeObstacle(K::Obstacle);
        Controller* car = c.make();
        // This also matches the derived police class, so its case really checks that the car keeps
        // running. For a plain Controller it gives null and the stopped check below is false.
        auto* police = dynamic_cast<ControllerEnemyRandom*>(car);
        if (police) police->running = true;
        // Life is refilled for each case, so a loss in an earlier one cannot count as a hit here.
        Race().life = 1.0f;
        obstacle->ItemGet(car);
        EXPECT_EQ(Race().life < 1.0f, c.lifeTaken);
        EXPECT_EQ(police && !police->running, c.policeStopped);
        obstacle->gameObject()->SetActive(false);
        car->gameObject()->SetActive(false);
    }
}

TEST_F(ObstacleTypePoliceTest, ARandomPoliceCarCrashesOnlyNearAndNotWhileDodgingTowardsThePlayer) {
    struct Case {
        const char* what;
        K kind;
        float x;
        float ahead;
        std::function<void(ControllerEnemyRandom&, ObstacleType&)> before;
        bool stopped;
        bool bouncedAside;
        bool hitDead;
    };
    // Both flags are needed to pass through: a later case keeps the lane change but clears
    // reachingPlayer, and that car crashes.
    const auto dodging = [](ControllerEnemyRandom& car, ObstacleType&) {
        car.changeLaneDetected = true;
        car.reachingPlayer = true;
    };
    // The obstacle stays at z 130 while the car's lead over the player varies, so it is that lead
    // that decides: 39.9 crashes and 40 does not. In the last case the car's centre at x 0.6 is
    // past the ramp box's edge at 0.5, although its own box, from 0.1 to 1.1, still overlaps it.
    const std::vector<Case> cases = {
        {"within hearing of the player", K::Obstacle, 0.0f, 19.0f, nullptr, true, false, true},
        {"out of hearing", K::Obstacle, 0.0f, 29.0f, nullptr, true, false, false},
        {"just under distEnemyCrash ahead", K::Obstacle, 0.0f, 39.9f, nullptr, true, false, false},
        {"distEnemyCrash ahead: passes through", K::Obstacle, 0.0f, 40.0f, nullptr, false, false, false},
        {"changing lane towards the player: passes through", K::Obstacle, 0.0f, 19.0f, dodging, false, false, false},
        {"changing lane, no longer closing in", K::Obstacle, 0.0f, 19.0f,
         [](ControllerEnemyRandom& car, ObstacleType&) {
             car.changeLaneDetected = true;
             car.reachingPlayer = false;
         },
         true, false, true},
        {"a tunnel wall pushes it aside", K::TunnelWall, 0.0f, 19.0f, nullptr, false, true, false},
        {"over a ramp the obstacle carries: drives on", K::Obstacle, 0.0f, 19.0f,
         [](ControllerEnemyRandom&, ObstacleType& o) { o.isRamp = true; }, false, false, false},
        {"beside a ramp obstacle: crashes", K::Obstacle, 0.6f, 19.0f,
         [](ControllerEnemyRandom&, ObstacleType& o) { o.isRamp = true; }, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sound from an earlier case may still be playing and would be taken for this case's
        // crash.
        SoundManager::Instance()->Stop("HitDead");
        ObstacleType* obstacle = MakeObstacle(c.kind);
        auto* car = MakeCar<ControllerEnemyRandom>(c.x, c.ahead);
        car->running = true;
        if (c.before) c.before(*car, *obstacle);
        obstacle->ItemGet(car);
        EXPECT_EQ(!car->running, c.stopped);
        EXPECT_EQ(car->sideHit, c.bouncedAside);
        EXPECT_EQ(HitDeadPlaying(), c.hitDead);
        // Both are switched off before the next round, whose MakeObstacle steps a frame that would
        // otherwise include this pair.
        obstacle->gameObject()->SetActive(false);
        car->gameObject()->SetActive(false);
    }
}

}  // namespace
