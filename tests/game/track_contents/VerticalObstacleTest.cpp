/*
 * Covers a falling road block from placement to landing: the race-clock rule in Enable, the wait
 * high above the road, the fall with its trail, burst and sounds, and the reuse of a block after
 * Disable. Place sets up the shared run state (race time and time of the last placed block) before
 * Enable, since Enable decides from it and stamps it when it accepts. After that most tests step
 * frames and compare heights with figures worked out from known speeds. The last test builds a
 * block by hand to look at how the trail's particle systems are gathered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/VerticalObstacle.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race of the game scene at a steady speed of 10, and shipped falling blocks (speedMove 10),
// started far away and then placed ahead of the racing car.
class VerticalObstacleTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        player = Run().GetPlayerController();
        // Capping the top speed along with the current one keeps the run at 10, so distances and
        // falls can be counted in frames: 60 frames make a second, in which the car covers 10
        // units and a shipped block falls 10 + 10 = 20.
        Run().speedMax = 10.0f;
        Race().speed = 10.0f;
    }
    VerticalObstacle* MakeBlock() {
        engine::GameObject* go = engine::Instantiate(engine::PrefabRef("prefabs/track/items/VerticalObstacle.json").Get(),
                                                     {0.0f, 0.0f, 9000.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The block gets its first frame at z 9000, well out of reach of the car, so it cannot
        // begin to fall before a test has placed it.
        StepFrames(1);
        return go->GetComponent<VerticalObstacle>();
    }
    // Placed `ahead` of the car on the road, with the race clock at `t` and the last falling
    // obstacle placed at `last`.
    VerticalObstacle* Place(float ahead, float t = 100.0f, float last = 0.0f) {
        VerticalObstacle* block = MakeBlock();
        const glm::vec3 at = player->transform()->position();
        block->transform()->SetPosition({at.x, 0.0f, at.z + ahead});
        Run().raceTime = t;
        Run().verticalObstacleTime = last;
        block->Enable();
        return block;
    }
    static bool Listed(const VerticalObstacle& block) {
        const auto& items = PatternSystem::Instance()->GetActiveObstacles().items();
        // Exactly one entry is wanted, so a block listed twice fails the check just as a missing
        // one does.
        return std::count(items.begin(), items.end(), block.gameObject()) == 1;
    }
    static bool Playing(const char* clip) { return SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying(); }
    static float Height(const VerticalObstacle& block) { return block.transform()->position().y; }

    Controller* player = nullptr;
};

TEST_F(VerticalObstacleTest, TheRaceClockWindowDecidesThePlacement) {
    struct Case {
        const char* what;
        float t;
        float last;
        bool placed;
    };
    // The cases pin both sides of each limit. 60 s counts as late enough, while the gap must be
    // more than 15: 100 - 85 is refused and 100 - 84.99 accepted. At 180 s a gap of 10 is still
    // too short; past it 0.1 is enough, but 0 is not.
    const std::vector<Case> cases = {
        {"59 s: never before 60", 59.0f, -100.0f, false},
        {"60 s, the first", 60.0f, -10.0f, true},
        {"a gap of exactly 15", 100.0f, 85.0f, false},
        {"a gap of 15.01", 100.0f, 84.99f, true},
        {"180 s still wants the gap", 180.0f, 170.0f, false},
        {"after 180 s any gap", 180.5f, 180.4f, true},
        {"after 180 s, but in the same instant", 200.0f, 200.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerticalObstacle* block = Place(30.0f, c.t, c.last);
        EXPECT_EQ(block->itemActive, c.placed);
        EXPECT_EQ(block->gameObject()->activeSelf(), c.placed);
        EXPECT_EQ(Listed(*block), c.placed);
        EXPECT_EQ(Run().verticalObstacleTime, c.placed ? c.t : c.last);
        const auto* model = block->transform()->Find("Model")->gameObject()->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(model->enabled(), c.placed) << "a refused block's look is off";
        block->Disable();
    }
}

TEST_F(VerticalObstacleTest, OfTwoPlacedInOneFrameOnlyTheFirstFalls) {
    // The two times stand for the two rules, the 15 s gap and the free-for-all after 180 s. The
    // first block stamps the current time, so the second sees a gap of 0, which both rules refuse.
    for (const float t : {100.0f, 200.0f}) {
        SCOPED_TRACE(t);
        VerticalObstacle* first = MakeBlock();
        VerticalObstacle* second = MakeBlock();
        Run().raceTime = t;
        // The round before left its own time here, so the stamp is put back to start both rounds
        // alike.
        Run().verticalObstacleTime = 0.0f;
        first->Enable();
        second->Enable();
        EXPECT_TRUE(first->itemActive);
        EXPECT_FALSE(second->itemActive);
        first->Disable();
    }
}

TEST_F(VerticalObstacleTest, WaitsHighUpUntilTheCarIsWithin45) {
    VerticalObstacle* block = Place(80.0f);
    EXPECT_EQ(Height(*block), 50.0f) << "up at once: the race is on";
    EXPECT_TRUE(block->verticalMovingItem);
    int framesWaiting = 0;
    // From 80 down to 45 the car has 35 units to cover, about 210 frames at 10 a second. The check
    // for more than 100 after the loop proves that the block really waited, and the cap of 600
    // ends the loop if the car does not move.
    while (block->transform()->position().z - player->transform()->position().z >= 45.0f && framesWaiting < 600) {
        EXPECT_EQ(Height(*block), 50.0f);
        StepFrames(1);
        ++framesWaiting;
    }
    EXPECT_GT(framesWaiting, 100);
    StepFrames(2);
    EXPECT_LT(Height(*block), 50.0f);
}

TEST_F(VerticalObstacleTest, FallsAtItsSpeedPlusTheRunsAndLandsExactlyOnTheRoad) {
    VerticalObstacle* block = Place(30.0f);
    // Without its own speed the block falls at the run's 10 a second alone. 150 frames are 2.5 s,
    // so it drops 25 of its 50; after 299 frames about 0.17 is left, and at 302 the step would go
    // below the road, so the height has to be held at 0.
    block->speedMove = 0.0f;
    StepFrames(150);
    EXPECT_NEAR(Height(*block), 25.0f, 0.01f) << "10 a second";
    StepFrames(149);
    EXPECT_GT(Height(*block), 0.0f);
    StepFrames(3);
    EXPECT_EQ(Height(*block), 0.0f);
    EXPECT_FALSE(block->verticalMovingItem);
    const glm::vec3 decal = block->textureVerticalCrashing->transform()->position();
    EXPECT_TRUE(block->textureVerticalCrashing->activeSelf());
    EXPECT_EQ(decal, glm::vec3(block->transform()->position().x, 0.01f, block->transform()->position().z));
}

TEST_F(VerticalObstacleTest, TheTrailBurstAndSoundsFollowTheHeight) {
    VerticalObstacle* block = Place(30.0f);
    ASSERT_FALSE(block->fallingParticles.empty());
    EXPECT_TRUE(block->particlesVerticalFalling->activeSelf());
    EXPECT_FALSE(block->particlesVerticalCrashing->activeSelf());
    EXPECT_FALSE(block->textureVerticalCrashing->activeSelf());
    int soundStarts = 0;
    bool wasPlaying = false;
    bool crashed = false;
    for (int frame = 0; frame < 400 && block->verticalMovingItem; ++frame) {
        // Effects are judged by the height before the step, because the frame picks them from
        // where the block stood when it began. Reading the height afterwards would shift the
        // limits at 20, 5 and 1 by one step, a third of a unit.
        const float y = Height(*block);
        StepFrames(1);
        const bool emitting = block->fallingParticles.front()->emission.enabled;
        EXPECT_EQ(emitting, y > 5.0f) << "from " << y;
        EXPECT_EQ(block->particlesVerticalCrashing->activeSelf(), y <= 1.0f) << "from " << y;
        const bool playing = Playing("ObstacleFalling");
        // The frame that lands stops the falling sound although it began below 20, so that frame
        // is left out here.
        if (block->verticalMovingItem) {
            EXPECT_EQ(playing, y <= 20.0f) << "from " << y;
        }
        // Adds one only when silence turns into sound, so a clip started anew after a gap would
        // push the count past 1.
        soundStarts += playing && !wasPlaying;
        wasPlaying = playing;
        crashed = crashed || Playing("ObstacleFallingCrash");
    }
    EXPECT_FALSE(block->verticalMovingItem);
    EXPECT_EQ(soundStarts, 1);
    EXPECT_FALSE(Playing("ObstacleFalling")) << "stopped at the landing";
    EXPECT_TRUE(crashed);
}

TEST_F(VerticalObstacleTest, ItsFloorGoingStopsTheFallingSound) {
    VerticalObstacle* block = Place(30.0f);
    while (Height(*block) > 15.0f) StepFrames(1);
    // At 15 the block is below the 20 where the sound begins and still in the air, so the silence
    // checked next comes from Disable and not from a landing.
    ASSERT_TRUE(Playing("ObstacleFalling"));
    block->Disable();
    EXPECT_FALSE(Playing("ObstacleFalling"));
    EXPECT_FALSE(block->verticalMovingItem);
    EXPECT_FALSE(Listed(*block));
}

TEST_F(VerticalObstacleTest, FallsOnWhilePausedAndHangsOnceTheRaceEnds) {
    VerticalObstacle* block = Place(30.0f);
    StepFrames(10);
    Race().Pause();
    const float before = Height(*block);
    StepFrames(10);
    EXPECT_LT(Height(*block), before) << "the pause flag is not looked at";
    Race().Resume();
    Race().isPlaying = false;
    // One frame is enough for the block to notice the end of the race and drop its moving flag.
    // Some twenty frames of falling take about 7 of the 50 units, so the height that stays is well
    // above the road.
    StepFrames(1);
    const float hanging = Height(*block);
    EXPECT_FALSE(block->verticalMovingItem);
    StepFrames(30);
    EXPECT_EQ(Height(*block), hanging);
    EXPECT_GT(hanging, 0.0f);
}

TEST_F(VerticalObstacleTest, PlacedBeforeTheRaceItRisesOnceTheRaceIsOn) {
    Race().isPlaying = false;
    VerticalObstacle* block = Place(30.0f);
    StepFrames(5);
    EXPECT_EQ(Height(*block), 0.0f);
    EXPECT_FALSE(block->verticalMovingItem);
    Race().isPlaying = true;
    StepFrames(2);
    EXPECT_TRUE(block->verticalMovingItem);
    // The lift to 50 comes from a frame here and not from Enable. Two frames can take off less
    // than one unit afterwards, so anything above 45 shows that the block went up.
    EXPECT_GT(Height(*block), 45.0f);
}

TEST_F(VerticalObstacleTest, PlacedAgainItHidesTheDecalOfItsLastLanding) {
    VerticalObstacle* block = Place(30.0f);
    while (block->verticalMovingItem) StepFrames(1);
    ASSERT_TRUE(block->textureVerticalCrashing->activeSelf());
    block->Disable();
    block->transform()->SetPosition(player->transform()->position() + glm::vec3(0.0f, 0.0f, 30.0f));
    // The last accepted block was stamped at 100; adding 20 makes the gap longer than 15 however
    // short the fall was, so Enable accepts the block again.
    Run().raceTime += 20.0f;
    block->Enable();
    EXPECT_TRUE(block->itemActive);
    EXPECT_FALSE(block->textureVerticalCrashing->activeSelf());
    EXPECT_EQ(Height(*block), 50.0f);
}

// A trail object with no particle system of its own gives the trail its children's only.
TEST_F(VerticalObstacleTest, ATrailWithoutItsOwnSystemKeepsOnlyItsChildren) {
    engine::GameObject* go = Make("Block");
    auto* block = go->AddComponent<VerticalObstacle>();
    engine::GameObject* trail = Make("Trail", go->transform());
    engine::GameObject* smoke = Make("Smoke", trail->transform());
    auto* system = smoke->AddComponent<engine::ParticleSystem>();
    // Assigned before the first frame, because the block collects its particle systems when it
    // starts. The exact comparison below also shows that the trail object leaves no null entry in
    // the list.
    block->particlesVerticalFalling = trail;
    StepFrames(1);
    ASSERT_EQ(block->fallingParticles, std::vector<engine::ParticleSystem*>{system});
    EXPECT_FALSE(system->emission.enabled);
    // Enable and disable switch the emission flag, while pause and resume act on the system
    // itself; the two pairs are checked through different state.
    block->EnableFallingParticles();
    EXPECT_TRUE(system->emission.enabled);
    block->PauseFallingParticles();
    EXPECT_TRUE(system->isPaused());
    block->ResumeFallingParticles();
    EXPECT_FALSE(system->isPaused());
    block->DisableFallingParticles();
    EXPECT_FALSE(system->emission.enabled);
}

}  // namespace
