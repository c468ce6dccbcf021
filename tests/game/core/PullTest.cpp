/*
 * A pool hands out copies of a bomb and gets them back by switching them off: when the car has
 * passed them, when they have been out of view for long enough, or on a race event. The tests make
 * a pool, spawn copies in view, move the car or the bomb, and step time. A switched-off copy is
 * free for reuse, so the active flag tells whether it was recycled.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Pull.h"
#include "game/core/PullObject.h"
#include "game/core/services/TimerManager.h"
#include "game/player/Controller.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::TrackFixture;

// A pool of bombs in a race: a camera looks down the road from the origin, the player's
// car drives along it, and the timer service counts running play.
class PullTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        world().AddSubsystem(engine::RenderSystem::Headless());
        Make("Camera")->AddComponent<engine::Camera>();
        Make("Timers")->AddComponent<Orvane::Timer::TimerManager>();
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
        LoadRoad();
    }
    // Template and size must be set before the frame is stepped, because the pool makes its first
    // copies when it starts.
    Pull* MakePool(int initialSize) {
        Pull* pool = Make("Bombs")->AddComponent<Pull>();
        pool->template_ = Prefab("Bomb");
        pool->pullInitialSize = initialSize;
        StepFrames(1);
        Run().OnPlay.Raise();  // copies start as their template; the race start switches them off
        return pool;
    }
    // Hands a copy out and places it in view, 10 units down the road.
    engine::GameObject* Spawn(Pull* pool) {
        engine::GameObject* bomb = pool->GetAvailableObject();
        // A reused copy may still stand where a test last moved it, so it is placed before being
        // switched on.
        bomb->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        bomb->SetActive(true);
        return bomb;
    }
    // Only x changes. With z still at 10, ahead of the car at 0, the rule for copies the car has
    // passed stays out of play.
    static void MoveOutOfSight(engine::GameObject* bomb) { bomb->transform()->SetPosition({1000.0f, 0.0f, 10.0f}); }

    Controller* car = nullptr;
};

TEST_F(PullTest, ThePoolGrowsFromNothingAndReusesTheEarliestFreeCopy) {
    Pull* pool = MakePool(0);
    EXPECT_TRUE(pool->pull.empty());
    engine::GameObject* first = Spawn(pool);
    engine::GameObject* second = Spawn(pool);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->pull.size(), 2u);
    ASSERT_NE(first->GetComponent<PullObject>(), nullptr);

    // The second copy is freed before the first, so getting the first back shows that the search
    // follows pool order and not the order of freeing.
    second->SetActive(false);
    first->SetActive(false);
    EXPECT_EQ(pool->GetAvailableObject(), first) << "the earliest inactive copy";
    EXPECT_EQ(pool->pull.size(), 2u);
}

TEST_F(PullTest, AnInitialSizeMakesThatManyCopiesUpFront) {
    Pull* pool = MakePool(3);
    EXPECT_EQ(pool->pull.size(), 3u);
    Spawn(pool);
    EXPECT_EQ(pool->pull.size(), 3u);
}

TEST_F(PullTest, ACopyTheCarPassedByMoreThanFiveUnitsIsSwitchedOffInTheNextPhysicsStep) {
    Pull* pool = MakePool(1);
    engine::GameObject* bomb = Spawn(pool);
    // The bomb is at z 10, so the gap is exactly 5 here and 5.1 after the next move.
    car->transform()->SetPosition({0.0f, 0.0f, 15.0f});
    StepFrames(3);
    EXPECT_TRUE(bomb->activeSelf()) << "5 units past is not more than 5";
    car->transform()->SetPosition({0.0f, 0.0f, 15.1f});
    StepFrames(2);
    EXPECT_FALSE(bomb->activeSelf());
}

TEST_F(PullTest, ACopyOutOfSightGoesAfterTwoSecondsOfRunningPlayEvenIfItCameBack) {
    Pull* pool = MakePool(1);
    engine::GameObject* bomb = Spawn(pool);
    StepFrames(2);  // seen
    MoveOutOfSight(bomb);
    StepSeconds(1.0);
    // Counted time is 1.0 second so far and stands still during the pause; 0.9 more makes 1.9,
    // under the limit, and the last 0.2 makes 2.1. If the pause counted, 2.5 seconds would have
    // passed at the next check.
    Race().pause = true;
    StepSeconds(1.5);
    EXPECT_TRUE(bomb->activeSelf()) << "a pause does not count";
    Race().pause = false;
    bomb->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    StepSeconds(0.9);
    EXPECT_TRUE(bomb->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(bomb->activeSelf()) << "coming back into view cancels nothing";
}

TEST_F(PullTest, StartingARaceASaveMeAndTheEndOfARaceSwitchEveryCopyOff) {
    Pull* pool = MakePool(0);
    // The first pass makes two copies and the later passes reuse what the event freed, so the pool
    // still holds 2 after six spawns.
    for (engine::Event<>* raceEvent : {&Run().OnPlay, &Run().OnPlayerUsedSaveMe, &Run().OnGameFinished}) {
        engine::GameObject* a = Spawn(pool);
        engine::GameObject* b = Spawn(pool);
        raceEvent->Raise();
        EXPECT_FALSE(a->activeSelf());
        EXPECT_FALSE(b->activeSelf());
    }
    EXPECT_EQ(pool->pull.size(), 2u);
}

TEST_F(PullTest, ACopyRecycledWhileInViewAndHandedOutAgainStaysOn) {
    Pull* pool = MakePool(1);
    engine::GameObject* bomb = Spawn(pool);
    StepFrames(2);
    Run().OnPlayerUsedSaveMe.Raise();  // recycled where it is seen: switching off hides it
    StepFrames(2);
    ASSERT_EQ(Spawn(pool), bomb);
    // Longer than the two-second limit, so a count begun when the copy was switched off would have
    // run out by now.
    StepSeconds(3.0);
    EXPECT_TRUE(bomb->activeSelf()) << "leaving the screen by being switched off starts no count";
}

TEST_F(PullTest, ARecycledCopyHandedOutAgainIsNotSwitchedOffByItsOldTimer) {
    Pull* pool = MakePool(1);
    engine::GameObject* bomb = Spawn(pool);
    StepFrames(2);
    MoveOutOfSight(bomb);
    StepSeconds(1.0);
    Run().OnGameFinished.Raise();  // recycled with its count running
    StepFrames(2);
    ASSERT_EQ(Spawn(pool), bomb);
    // Together with the 1.0 second before the recycling this makes 2.5, so a count left over from
    // the first use would have switched the copy off.
    StepSeconds(1.5);
    EXPECT_TRUE(bomb->activeSelf());
}

}  // namespace
