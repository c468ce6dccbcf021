/*
 * Checks when a pickup that the track wants to show really appears. The fixture pins the race time
 * and mission state, MakePickup leaves a started pickup switched off, and each test then scripts
 * the random draws and calls Enable. The outcome depends on the draw, the time since that kind was
 * last shown and the state of the race or missions. A pickup that is shown writes the race time
 * into its kind's stamp, and that stamp holds back the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/track_contents/Bill.h"
#include "game/track_contents/Collect.h"
#include "game/track_contents/MagicBox.h"
#include "game/track_contents/MissionItem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

// Far enough from the zeroed stamps that each kind's minimum gap has long passed unless a case
// moves the stamp.
constexpr float kNow = 300.0f;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// A race of the game scene at race time 300, every rare kind last shown long ago, a daily
// mission holding symbol 7 until far in the future and a collect mission of 5 with 2 taken.
class PickupSpawnTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        // The mission objects are remembered before the first Reset, which puts the instance
        // pointers back from these fields.
        daily = DailyMission::instance;
        collect = CollectMission::instance;
        Reset();
    }

    // Runs at set-up, before each case and at tear-down. The instance pointers come first because
    // some cases set them to null, and a pickup built afterwards must find both missions in place.
    void Reset() {
        DailyMission::instance = daily;
        CollectMission::instance = collect;
        Run().tutorial = false;
        Run().billOdds = 50.0f;
        Run().raceTime = kNow;
        Run().billTime = Run().magicBoxTime = Run().collectTime = Run().missionSymbolTime = 0.0f;
        Run().magicBoxCount = 0;
        daily->symbol1 = "7";
        daily->symbolDone1 = false;
        daily->missionTimeOut = kNever;
        collect->missions = {CollectMission::Mission{5, {}}};
        collect->currentMission = 0;
        collect->currentAmount = 2;
    }
    void TearDown() override {
        // Restores the pointers and values before the base class takes the scene down.
        Reset();
        GameSceneFixture::TearDown();
    }

    // A pickup with a child renderer, started and switched off as the pool leaves it.
    template <class T> T* MakePickup() {
        engine::GameObject* body = Make("Pickup");
        body->AddComponent<engine::BoxCollider>()->isTrigger = true;
        T* pickup = body->AddComponent<T>();
        // Matches the daily mission's symbol "7", which makes a MissionItem built here the wanted
        // one.
        pickup->itemEffectValue = 7;
        // The field is overwritten by each call, so it belongs to the pickup made last.
        renderer = Make("Model", body->transform())->AddComponent<engine::MeshRenderer>();
        StepFrames(1);
        // The frame just stepped may have moved the race time on; the gaps and the expected stamp
        // need exactly 300.
        Run().raceTime = kNow;
        pickup->Disable();
        return pickup;
    }

    engine::MeshRenderer* renderer = nullptr;
    DailyMission* daily = nullptr;
    CollectMission* collect = nullptr;
};

// Each row gives the state, the scripted draws and the outcome. Leftover draws are checked as
// well, which shows whether a kind consumed a random number even when it was refused.
TEST_F(PickupSpawnTest, EachRareKindIsShownOnlyWhenItsConditionsHoldAndThenStampsItsTime) {
    struct Case {
        const char* what;
        std::function<CollectableType*()> make;
        std::function<void()> prepare;
        std::vector<std::uint32_t> draws;  // whole numbers 0..99
        // Returns a reference into the run, so the same function reads the stamp before and after
        // Enable.
        std::function<float&()> stamp;
        bool shown;
        std::size_t drawsLeft;
    };
    const auto bill = [this] { return MakePickup<Bill>(); };
    const auto box = [this] { return MakePickup<MagicBox>(); };
    const auto symbol = [this] { return MakePickup<MissionItem>(); };
    const auto collectable = [this] { return MakePickup<Collect>(); };
    const auto billTime = []() -> float& { return Run().billTime; };
    const auto boxTime = []() -> float& { return Run().magicBoxTime; };
    const auto symbolTime = []() -> float& { return Run().missionSymbolTime; };
    const auto collectTime = []() -> float& { return Run().collectTime; };
    const auto nothing = [] {};
    // A draw must be below the odds: 49 passes 50, and 50 does not. The gap must be exceeded: a
    // bill last shown exactly 60 s ago is held back, while a magic box at 60.1 s comes through. In
    // the tutorial the box ignores its draw of 99 but still consumes it, whereas a symbol makes no
    // draw and leaves its 0 pending.
    const std::vector<Case> cases = {
        {"bill, 49 below the odds of 50", bill, nothing, {49}, billTime, true, 0},
        {"bill, 50 is not below 50", bill, nothing, {50}, billTime, false, 0},
        {"bill drawn first even when its gap fails", bill, [] { Run().billTime = kNow - 60.0f; }, {0}, billTime, false, 0},
        {"bill multiplier running: odds 100 pass any draw", bill, [] { Run().billOdds = 100.0f; }, {99}, billTime, true, 0},
        {"bill multiplier running, still held by the gap",
         bill, [] { Run().billOdds = 100.0f; Run().billTime = kNow - 59.9f; }, {0}, billTime, false, 0},
        {"magic box, 3 below the odds of 4", box, nothing, {3}, boxTime, true, 0},
        {"magic box, 4 is not below 4", box, nothing, {4}, boxTime, false, 0},
        {"magic box already collected in the race", box, [] { Run().magicBoxCount = 1; }, {0}, boxTime, false, 0},
        {"magic box shown but not collected a minute ago",
         box, [] { Run().magicBoxTime = kNow - 60.1f; }, {0}, boxTime, true, 0},
        {"magic box in the tutorial: draw, count and gap do not matter",
         box, [] { Run().tutorial = true; Run().magicBoxCount = 1; Run().magicBoxTime = kNow; }, {99}, boxTime, true, 0},
        {"collectable with 2 of 5 taken", collectable, nothing, {49}, collectTime, true, 0},
        {"collectable, the mission's amount reached",
         collectable, [] { CollectMission::instance->currentAmount = 5; }, {0}, collectTime, false, 0},
        {"collectable without a current mission",
         collectable, [] { CollectMission::instance->currentMission = -1; }, {0}, collectTime, false, 0},
        {"collectable, 50 is not below 50", collectable, nothing, {50}, collectTime, false, 0},
        {"collectable without a collect mission in the scene",
         collectable, [] { CollectMission::instance = nullptr; }, {0}, collectTime, false, 0},
        {"symbol of the mission, no draw made", symbol, nothing, {0}, symbolTime, true, 1},
        {"symbol without a daily mission in the scene", symbol, [] { DailyMission::instance = nullptr; }, {}, symbolTime,
         false, 0},
        {"symbol not in the mission", symbol, [] { DailyMission::instance->symbol1 = "3"; }, {}, symbolTime, false, 0},
        {"symbol done today", symbol, [] { DailyMission::instance->symbolDone1 = true; }, {}, symbolTime, false, 0},
        {"symbol after the daily mission ran out",
         symbol, [] { DailyMission::instance->missionTimeOut = 0; }, {}, symbolTime, false, 0},
        {"symbol 15 s after the last one", symbol, [] { Run().missionSymbolTime = kNow - 15.0f; }, {}, symbolTime, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        CollectableType* pickup = c.make();
        // Comes after the build, because MakePickup steps a frame and sets the race time again; a
        // null mission or a moved stamp should be met by Enable alone.
        c.prepare();
        // Read after prepare, which may itself move the stamp: the bill refused for its gap must
        // keep 240, not 0.
        const float before = c.stamp();
        // Created after the build so that the starting frame cannot use up the scripted draws.
        testing_support::ScriptedRandom draws;
        for (std::uint32_t d : c.draws) draws.Int(d);

        // Called through the base pointer, this reaches the kind's own conditions.
        pickup->Enable();

        EXPECT_EQ(pickup->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(pickup->IsItemActive(), c.shown);
        EXPECT_EQ(renderer->enabled(), c.shown);
        EXPECT_FLOAT_EQ(c.stamp(), c.shown ? kNow : before);
        EXPECT_EQ(draws.pending(), c.drawsLeft);
    }
}

// The first bill stamps 300, and the second, enabled with no frame between them, finds a gap of 0
// and is refused.
TEST_F(PickupSpawnTest, OfTwoBillsPlacedAtOneRaceTimeOnlyTheFirstIsShown) {
    Bill* first = MakePickup<Bill>();
    Bill* second = MakePickup<Bill>();
    testing_support::ScriptedRandom draws;
    // Both draws of 0 pass the odds of 50, so only the gap can hold the second bill back.
    draws.Int(0).Int(0);

    first->Enable();
    second->Enable();

    EXPECT_TRUE(first->IsItemActive());
    EXPECT_FALSE(second->IsItemActive());
    EXPECT_EQ(draws.pending(), 0u) << "the second still makes its draw";
}

}  // namespace
