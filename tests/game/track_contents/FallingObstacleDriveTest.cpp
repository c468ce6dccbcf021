#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/VerticalObstacle.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race over the shipped road with the tutorial done and the world's fixed seed, its clock
// forced to start past the first minute and every floor laying the shipped pattern of a falling
// block over the middle lane; no police cars.
class FallingObstacleDriveTest : public testing_support::GameSceneFixture {
protected:
    static constexpr int kFallingBlockPattern = 32;

    void SetUp() override {
        GameSceneFixture::SetUp();
        DevSettings::Set("Dev.RaceTime", "61");
        DevSettings::Set("Dev.ItemPattern", std::to_string(kFallingBlockPattern));
        LoadMenu();
        StartRace();  // ageless from here
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
    }
    void TearDown() override {
        DevSettings::Reset();
        GameSceneFixture::TearDown();
    }
    bool StepUntil(double seconds, const std::function<bool()>& done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    static std::vector<VerticalObstacle*> Blocks() {
        std::vector<VerticalObstacle*> blocks;
        for (engine::GameObject* copy : PatternSystem::Instance()->item_Obj)
            if (auto* block = copy->GetComponent<VerticalObstacle>()) blocks.push_back(block);
        return blocks;
    }
    float Ahead(const VerticalObstacle& block) const {
        return block.transform()->position().z - car->transform()->position().z;
    }

    Controller* car = nullptr;
};

TEST_F(FallingObstacleDriveTest, AFallingBlockPlacedAfterAMinuteDropsAheadOfTheCar) {
    ASSERT_GE(Run().raceTime, 61.0f);
    // One placed on a floor laid during the race, not with the road laid before it.
    std::vector<VerticalObstacle*> laidBefore;
    for (VerticalObstacle* b : Blocks())
        if (b->itemActive) laidBefore.push_back(b);
    VerticalObstacle* block = nullptr;
    ASSERT_TRUE(StepUntil(30.0, [&] {
        for (VerticalObstacle* b : Blocks())
            if (b->itemActive && b->verticalMovingItem && std::count(laidBefore.begin(), laidBefore.end(), b) == 0)
                block = b;
        return block != nullptr;
    })) << "no falling block was placed";
    EXPECT_GT(Run().verticalObstacleTime, 61.0f) << "placed past the first minute";
    // Its floor is laid behind the car and moves to the front of the road a frame later.
    ASSERT_TRUE(StepUntil(1.0, [&] { return Ahead(*block) > 45.0f; }));
    const float waiting = block->transform()->position().y;
    EXPECT_GT(waiting, 49.0f) << "up high";
    StepFrames(30);
    EXPECT_EQ(block->transform()->position().y, waiting) << "out of reach, it waits";

    ASSERT_TRUE(StepUntil(30.0, [&] { return block->transform()->position().y < waiting; }));
    EXPECT_LT(Ahead(*block), 45.0f) << "it starts falling once the car is within 45";
    EXPECT_GT(Ahead(*block), 44.0f);
    EXPECT_TRUE(block->particlesVerticalFalling->activeSelf());

    ASSERT_TRUE(StepUntil(10.0, [&] { return !block->verticalMovingItem; }));
    EXPECT_EQ(block->transform()->position().y, 0.0f);
    const float speed = Race().speed;
    const float landedAhead = Ahead(*block);
    // 50 units at speed + 10 take 50 / (speed + 10) s, while the car covers speed times that.
    const float expected = 45.0f - speed * 50.0f / (speed + block->speedMove);
    EXPECT_GT(landedAhead, 0.0f) << "it lands in front of the car";
    EXPECT_NEAR(landedAhead, expected, 1.5f) << "at a speed of " << speed;
    EXPECT_TRUE(block->textureVerticalCrashing->activeSelf());
    RecordProperty("landed_ahead", std::to_string(landedAhead));
    RecordProperty("speed", std::to_string(speed));
}

}  // namespace
