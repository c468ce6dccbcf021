#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animation.h"
#include "game/player/WheelRotation.h"
#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/Building.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/CrossMovingObstacle.h"
#include "game/track_contents/MovingObstacle.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race over the shipped road with patterns forced through the development settings, the tutorial
// done, the world's fixed seed and no police cars: the car drives its middle lane by itself, ageless.
class MoversDriveTest : public testing_support::GameSceneFixture {
protected:
    MoversDriveTest(const char* itemPattern, const char* buildingPattern)
        : itemPattern_(itemPattern), buildingPattern_(buildingPattern) {}
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (itemPattern_) DevSettings::Set("Dev.ItemPattern", itemPattern_);
        DevSettings::Set("Dev.BuildingPattern", buildingPattern_);
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
    }
    void TearDown() override {
        DevSettings::Reset();
        GameSceneFixture::TearDown();
    }
    float CarZ() const { return car->transform()->position().z; }

    Controller* car = nullptr;

private:
    const char* itemPattern_;
    const char* buildingPattern_;
};

// The downtown crossing on every floor; such floors carry no items.
class CrossingDriveTest : public MoversDriveTest {
protected:
    CrossingDriveTest() : MoversDriveTest(nullptr, "6") {}
    // The nearest crossing block placed during the race (its cars drive: those placed with the first
    // floors, before the race, halted when they saw no race on) whose near marker lies at least `ahead`
    // before the car.
    Building* CrossingAhead(float ahead) const {
        Building* nearest = nullptr;
        for (Building* block : PatternSystem::Instance()->building_Script) {
            const auto& cars = block->GetItems();
            const bool driving = std::all_of(cars.begin(), cars.end(), [](const Item* it) {
                const auto* crossing = dynamic_cast<const CrossMovingObstacle*>(it);
                return crossing && crossing->crossMovingItem;
            });
            if (block->buildingActive && block->typeBuilding == Building::TypeBuilding::Cross && driving &&
                block->GetCrossMin().z - CarZ() >= ahead &&
                (!nearest || block->GetCrossMin().z < nearest->GetCrossMin().z))
                nearest = block;
        }
        return nearest;
    }
    bool Near(const Building& block) const { return car->GetBoxMax().z >= block.GetCrossMin().z - 30.0f; }
};

// A moving car in the middle lane of every floor, among coins, beside plain downtown blocks.
class MovingCarDriveTest : public MoversDriveTest {
protected:
    MovingCarDriveTest() : MoversDriveTest("22", "0") {}
};

// Far from the car a crossing's cars drive; once the car is within 30 of the crossing the block's first
// braking car of each direction eases down to that direction's stop border and stands there, and it
// stays there after the car has passed.
TEST_F(CrossingDriveTest, ACrossingCarBrakesToItsStopBorderOnceTheCarIsWithin30AndStaysAfterItPasses) {
    Building* block = nullptr;
    for (int frame = 0; frame < 60 * 20 && !block; ++frame) {
        StepFrames(1);
        block = CrossingAhead(45.0f);
    }
    ASSERT_NE(block, nullptr);
    std::vector<CrossMovingObstacle*> cars;
    for (Item* item : block->GetItems()) cars.push_back(dynamic_cast<CrossMovingObstacle*>(item));
    ASSERT_EQ(cars.size(), 3u);
    bool stoppedEarly = false;
    for (int frame = 0; frame < 60 * 20 && !Near(*block); ++frame) {
        StepFrames(1);
        for (const CrossMovingObstacle* crossing : cars) stoppedEarly = stoppedEarly || crossing->crossStopped;
    }
    ASSERT_TRUE(Near(*block));
    EXPECT_FALSE(stoppedEarly) << "no car stops while no vehicle is near";

    // A car of each direction takes its direction's stop.
    const auto standsOnItsBorder = [&](const Item* designated, int border, bool right) {
        const auto* crossing = static_cast<const CrossMovingObstacle*>(designated);
        const float b = Run().GetCrossBorders()[static_cast<std::size_t>(border)];
        return crossing->crossStopped && std::abs(crossing->GetCrossItemFront().x - b) < 1e-4f &&
               (right ? crossing->GetCrossItemFront().x > crossing->transform()->position().x
                      : crossing->GetCrossItemFront().x < crossing->transform()->position().x);
    };
    for (int frame = 0; frame < 60 * 5; ++frame) {
        const Item* right = block->GetRightItemToStop();
        const Item* left = block->GetLeftItemToStop();
        if (right && left && standsOnItsBorder(right, block->GetStop().stop[0], true) &&
            standsOnItsBorder(left, block->GetStop().stop[1], false))
            break;
        StepFrames(1);
    }
    const Item* right = block->GetRightItemToStop();
    const Item* left = block->GetLeftItemToStop();
    ASSERT_TRUE(right && left);
    EXPECT_TRUE(standsOnItsBorder(right, block->GetStop().stop[0], true));
    EXPECT_TRUE(standsOnItsBorder(left, block->GetStop().stop[1], false));
    EXPECT_LT(block->GetCrossMin().z - car->GetBoxMax().z, 30.0f) << "the car has not reached the crossing yet";
    EXPECT_GT(block->GetCrossMin().z, CarZ());

    const float rightAt = right->transform()->position().x, leftAt = left->transform()->position().x;
    for (int frame = 0; frame < 60 * 10 && CarZ() < block->transform()->position().z + 10.0f; ++frame) StepFrames(1);
    ASSERT_GT(CarZ(), block->transform()->position().z + 10.0f) << "the car passed the crossing";
    StepFrames(120);
    EXPECT_NEAR(right->transform()->position().x, rightAt, 1e-4f);
    EXPECT_NEAR(left->transform()->position().x, leftAt, 1e-4f);
    for (const CrossMovingObstacle* crossing : cars) EXPECT_FALSE(crossing->crossMovingItem) << "halted for good";
}

// The road's moving cars drive at the car along the road at the speed each drew, their wheels, clip
// and engine on once near.
TEST_F(MovingCarDriveTest, AnOncomingMovingObstacleClosesAtItsDrawnSpeed) {
    MovingObstacle* mover = nullptr;
    for (int frame = 0; frame < 60 * 10 && !mover; ++frame) {
        StepFrames(1);
        for (engine::GameObject* placed : PatternSystem::Instance()->GetActiveObstacles().items()) {
            auto* candidate = placed->GetComponent<MovingObstacle>();
            const float ahead = placed->transform()->position().z - CarZ();
            if (candidate && candidate->movingItem && ahead > 45.0f && ahead < 60.0f) mover = candidate;
        }
    }
    ASSERT_NE(mover, nullptr);
    EXPECT_GE(mover->randSpeed, -8.0f);
    EXPECT_LE(mover->randSpeed, -1.5f);
    const float z = mover->transform()->position().z;
    StepFrames(60);
    ASSERT_TRUE(mover->movingItem);
    EXPECT_NEAR(mover->transform()->position().z, z + mover->randSpeed, 1e-3f) << "one second at its drawn speed";
    EXPECT_FLOAT_EQ(mover->transform()->position().x, 0.0f) << "along its lane";

    for (int frame = 0; frame < 60 * 5 && mover->transform()->position().z - CarZ() >= 25.0f; ++frame) StepFrames(1);
    StepFrames(2);
    ASSERT_TRUE(mover->movingItem);
    EXPECT_TRUE(mover->wheels.front()->rotate);
    EXPECT_TRUE(mover->anim->isPlaying()) << "its movement clip";
    EXPECT_TRUE(mover->GetComponent<engine::AudioSource>()->enabled()) << "its engine";
    const float gap = mover->transform()->position().z - CarZ();
    const float runSpeed = Race().speed;
    StepFrames(30);
    EXPECT_NEAR(gap - (mover->transform()->position().z - CarZ()), 0.5f * (runSpeed - mover->randSpeed), 0.3f)
        << "the gap closes at the run's speed plus its own";
}

}  // namespace
