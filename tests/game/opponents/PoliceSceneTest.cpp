#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PoliceFixture.h"

namespace {

// The shipped game scene, raced by the player's car (ageless) with the run's own police schedule,
// a police car launched at every try it may.
class PoliceSceneTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 100.0f;
    }
    static std::vector<ControllerEnemyRandom*> Cars() {
        std::vector<ControllerEnemyRandom*> cars = EnemyManager::Instance()->randomEnemies;
        cars.push_back(EnemyManager::Instance()->SpecialEnemy());
        return cars;
    }
    static float PlayerZ() { return Run().GetPlayerController()->transform()->position().z; }
    // Steps until a car is launched; it and its gap ahead of the player then, or null.
    ControllerEnemyRandom* NextLaunch(double seconds, float& gap) {
        std::map<ControllerEnemyRandom*, bool> was;
        for (ControllerEnemyRandom* car : Cars()) was[car] = car->IsRunning();
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            StepFrames(1);
            for (ControllerEnemyRandom* car : Cars())
                if (car->IsRunning() && !was[car]) {
                    gap = car->transform()->position().z - PlayerZ();
                    return car;
                }
        }
        return nullptr;
    }
};

TEST_F(PoliceSceneTest, CarsLaunchAheadDodgeAnObstacleReachAndPaceThePlayerAndSkidOutAfterTheDeath) {
    float gap = 0.0f;
    ControllerEnemyRandom* car = NextLaunch(10.0, gap);
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(gap, 55.0f, 0.5f);

    // An obstacle in its lane a little ahead: it moves over and drives past it.
    const Controller::Position lane = car->positionStand;
    const float obstacleZ = car->GetBoxMax().z + 12.0f;
    testing_support::LayObstacle(*Make("Blocker"), Item::TypeItem::Obstacle,
                                 {car->GetCurrentLaneX(), 0.0f, obstacleZ}, {1.2f, 1.0f, 1.0f});
    for (int frame = 0; frame < 600 && car->transform()->position().z < obstacleZ + 2.0f && car->IsRunning(); ++frame)
        StepFrames(1);
    EXPECT_TRUE(car->IsRunning()) << "dodged, not crashed";
    EXPECT_NE(car->positionStand, lane);
    EXPECT_GT(car->transform()->position().z, obstacleZ);

    int pacing = 0;
    // Early in a race the run is slow: closing in from 40 ahead at half its speed takes a while.
    for (int frame = 0; frame < 60 * 40 && car->IsRunning(); ++frame) {
        StepFrames(1);
        if (!car->reachingPlayer && std::abs(car->transform()->position().z - PlayerZ()) < 6.0f) ++pacing;
    }
    EXPECT_GT(pacing, 30) << "frames it drove beside the player";

    // More cars come, each 55 ahead; wait for one driving ahead of the player, then the death.
    ControllerEnemyRandom* next = NextLaunch(30.0, gap);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(gap, 55.0f, 0.5f);
    for (int frame = 0; frame < 60 * 3 && next->IsRunning() && next->reachingPlayer; ++frame) StepFrames(1);
    ASSERT_TRUE(next->IsRunning());
    KillPlayer();
    StepSeconds(2.0);
    EXPECT_FALSE(next->IsRunning());
    EXPECT_NE(next->angleSkid, 0.0f) << "skidded";
    EXPECT_TRUE(next->PhysicsEnabled() || next->transform()->position().z < PlayerZ()) << "thrown";
}

}  // namespace
