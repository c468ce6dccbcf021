#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/Missions.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A new police car is tried at most every 2 s, and the count changes only on a try.
constexpr float kTryGap = 2.0f;
constexpr float kSlack = kTryGap + 0.1f;

class PoliceTest : public testing_support::GameSceneFixture {
protected:
    static EnemyManager& Pool() { return *EnemyManager::Instance(); }
    static ControllerEnemyRandom& Large() { return *Pool().SpecialEnemy(); }

    // Steps frame by frame for up to `seconds`, until `done` holds; true when it held.
    bool StepUntil(double seconds, const std::function<bool()>& done) {
        for (double waited = 0.0; waited < seconds; waited += kFrame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    // Random cars ever seen running, by pool index, with the race time each was first seen.
    void NoteRunningCars() {
        for (std::size_t i = 0; i < Pool().randomEnemies.size(); ++i)
            if (Pool().randomEnemies[i]->IsRunning() && !firstRun.count(i)) firstRun[i] = Run().raceTime;
    }
    std::map<std::size_t, float> firstRun;

    // The race time of every change of the police count, from the race start to `until`.
    std::vector<std::pair<float, int>> RecordCounts(float until) {
        GameController& run = Run();
        std::vector<std::pair<float, int>> counts{{run.raceTime, run.numEnemies}};
        while (run.raceTime < until) {
            StepFrames(1);
            NoteRunningCars();
            if (run.numEnemies != counts.back().second) counts.emplace_back(run.raceTime, run.numEnemies);
        }
        return counts;
    }

    static std::vector<int> Values(const std::vector<std::pair<float, int>>& counts, std::size_t n) {
        std::vector<int> values;
        for (std::size_t i = 0; i < n && i < counts.size(); ++i) values.push_back(counts[i].second);
        return values;
    }
};

// The police schedule with its draws forced: every try goes on (odds 100 %), the thresholds
// and wave lengths have equal bounds, and the large car stays out unless a test calls it in.
class PoliceScheduleTest : public PoliceTest {
protected:
    void SetUp() override {
        PoliceTest::SetUp();
        SkipTutorial();
        LoadWithForcedDraws();
    }

    void LoadWithForcedDraws() {
        LoadGame();
        // The schedule, not the contacts: police cars pass through each other and the player.
        const int enemy = engine::TagsAndLayers::NameToLayer("Enemy");
        engine::TagsAndLayers::IgnoreLayerCollision(enemy, enemy);
        engine::TagsAndLayers::IgnoreLayerCollision(enemy, engine::TagsAndLayers::NameToLayer("Player"));
        GameController& run = Run();
        run.newEnemyOdds = 100.0f;
        run.enemyXLtimeMin = run.enemyXLtimeMax = 1e6f;
        run.enemyXLodds = 0.0f;
    }
};

TEST_F(PoliceScheduleTest, APoolOfThreeGainsACarPerThresholdThenAlternatesInWaves) {
    GameController& run = Run();
    run.moreEnemiesTimeMin = run.moreEnemiesTimeMax = {5.0f, 10.0f};
    run.waveEnemiesDurationMin = run.waveEnemiesDurationMax = 10.0f;
    StartRace();
    ASSERT_EQ(run.numEnemies, 1);
    EXPECT_EQ(run.moreEnemiesTime, 5.0f);

    const auto counts = RecordCounts(50.0f);
    ASSERT_GE(counts.size(), 6u);
    EXPECT_EQ(Values(counts, 6), (std::vector<int>{1, 2, 3, 2, 3, 2}));
    EXPECT_TRUE(run.enemyWaves);
    // One more car at each threshold...
    EXPECT_GT(counts[1].first, 5.0f);
    EXPECT_LT(counts[1].first, 5.0f + kSlack);
    EXPECT_GT(counts[2].first, 10.0f);
    EXPECT_LT(counts[2].first, 10.0f + kSlack);
    // ...then the full pool for a wave's length and one car fewer for half of it.
    EXPECT_GE(counts[3].first - counts[2].first, 10.0f);
    EXPECT_LT(counts[3].first - counts[2].first, 10.0f + kSlack + 0.1f);
    EXPECT_NEAR(counts[4].first - counts[3].first, 5.0f, 2.0 * kFrame);
    EXPECT_NEAR(counts[5].first - counts[4].first, 10.0f, 2.0 * kFrame);

    // The cars are started in pool order, each once the count lets it in.
    ASSERT_EQ(firstRun.size(), 3u);
    EXPECT_GT(firstRun[0], run.initEnemyRandomTime);
    EXPECT_GE(firstRun[1], counts[1].first);
    EXPECT_GE(firstRun[2], counts[2].first);
    EXPECT_FALSE(Large().IsRunning());
}

TEST_F(PoliceScheduleTest, AnEmptyPoolPlacesAndStartsNoCarNotEvenTheLargeOne) {
    Pool().randomEnemies.clear();
    Run().enemyXLtimeMin = Run().enemyXLtimeMax = 0.5f;
    StartRace();
    EXPECT_EQ(Run().numEnemies, 0);
    StepSeconds(20.0);
    EXPECT_FALSE(Run().enemyRandInitialized);
    EXPECT_EQ(Run().numEnemies, 0);
    EXPECT_FALSE(Large().gameObject()->activeSelf());
    EXPECT_FALSE(Large().IsRunning());
}

// Tries every frame for 20 s: a draw that merely equals the odds would have let one through.
TEST_F(PoliceScheduleTest, WithoutOddsNoTryGoesOn) {
    Run().newEnemyOdds = 0.0f;
    StartRace();
    for (int frame = 0; frame < 1200; ++frame) {
        StepFrames(1);
        NoteRunningCars();
    }
    EXPECT_TRUE(Run().enemyRandInitialized);
    EXPECT_TRUE(firstRun.empty());
}

TEST_F(PoliceScheduleTest, NoCarStartsWhileABossIsOnTheRoad) {
    StartRace();
    ASSERT_TRUE(StepUntil(10.0, [&] { return Pool().randomEnemies[0]->IsRunning(); }));
    BossManager::Instance()->selectedBoss = Make("Boss")->AddComponent<BomberBossBehaviour>();
    Run().raceTime = 200.0f;  // past every threshold: only the boss holds the police back

    StepSeconds(5.0);
    EXPECT_EQ(Run().numEnemies, 1);
    EXPECT_FALSE(Pool().randomEnemies[1]->IsRunning());

    BossManager::Instance()->selectedBoss = nullptr;
    StepFrames(2);
    EXPECT_EQ(Run().numEnemies, 2);
    EXPECT_TRUE(Pool().randomEnemies[1]->IsRunning());
}

struct LargeCarCase {
    const char* name;
    float timeMin, timeMax, odds;
    float earliest, latest;  // engine seconds after the placement; latest < 0: never
};

class LargeCarTest : public PoliceScheduleTest, public testing::WithParamInterface<LargeCarCase> {};

// The first random car starts right after the placement, so the next try comes 2 s later.
TEST_P(LargeCarTest, IsTriedOnceItsTimeHasComeOrByItsOdds) {
    const LargeCarCase& c = GetParam();
    Run().enemyXLtimeMin = c.timeMin;
    Run().enemyXLtimeMax = c.timeMax;
    Run().enemyXLodds = c.odds;
    StartRace();
    ASSERT_TRUE(StepUntil(10.0, [&] { return Run().enemyRandInitialized; }));
    const float placed = Run().enemyXLtime;

    const bool started = StepUntil(15.0, [&] { return Large().IsRunning(); });
    if (c.latest < 0.0f) {
        EXPECT_FALSE(started);
        return;
    }
    ASSERT_TRUE(started);
    const float after = engine::Time::time() - placed;
    EXPECT_GT(after, c.earliest);
    EXPECT_LE(after, c.latest);
    EXPECT_EQ(Run().enemyXLtime, Run().newEnemyTime);
}

INSTANTIATE_TEST_SUITE_P(
    Tries, LargeCarTest,
    testing::Values(LargeCarCase{"WhenItsLongestWaitIsOver", 1.0f, 3.0f, 0.0f, 3.0f, 3.0f + 2.0f * kFrame},
                    LargeCarCase{"ByItsOddsOnceItsShortestWaitIsOver", 1.0f, 1000.0f, 100.0f, kTryGap, kTryGap + 0.25f},
                    LargeCarCase{"NeverWithoutOddsBeforeItsLongestWait", 1.0f, 1000.0f, 0.0f, 0.0f, -1.0f}),
    [](const testing::TestParamInfo<LargeCarCase>& info) { return std::string(info.param.name); });

// The scene's own tuning and odds: a try comes at most every 2 s and goes on 85 % of the time.
class ScenePoliceTest : public PoliceTest {
protected:
    void SetUp() override {
        PoliceTest::SetUp();
        LoadMenu();
    }
};

TEST_F(ScenePoliceTest, ThreeCarsComeByTheThresholdsThenWavesOfThreeAndTwo) {
    StartRace();
    const auto counts = RecordCounts(400.0f);
    ASSERT_GE(counts.size(), 6u);
    EXPECT_EQ(Values(counts, 6), (std::vector<int>{1, 2, 3, 2, 3, 2}));

    constexpr float kLate = kSlack + 0.4f;  // a try held back by a start, then a few failed draws
    EXPECT_GT(counts[1].first, 70.0f);
    EXPECT_LT(counts[1].first, 90.0f + kLate);
    EXPECT_GT(counts[2].first, 120.0f);
    EXPECT_LT(counts[2].first, 150.0f + kLate);
    // Wave mode begins on the try after the third car came.
    EXPECT_GE(counts[3].first - counts[2].first, 45.0f);
    EXPECT_LT(counts[3].first - counts[2].first, 60.0f + 2.0f * kLate);
    for (std::size_t k = 4; k < counts.size(); ++k) {
        SCOPED_TRACE(k);
        const float length = counts[k].first - counts[k - 1].first;
        const bool full = counts[k - 1].second == Pool().MaxRandomEnemies();
        EXPECT_GE(length, full ? 45.0f : 22.5f);
        EXPECT_LT(length, (full ? 60.0f : 30.0f) + kLate);
    }
}

// ---- Tutorial ----

// The first race of a fresh device is the tutorial, and it starts by itself.
class TutorialPoliceTest : public PoliceScheduleTest {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadWithForcedDraws();
        StartRace();
        ASSERT_TRUE(Run().IsDoingTutorial());
    }

    // The step is reached early, before the car has passed the obstacles of the steps before it,
    // which would keep the police car's spot taken: they are taken off the road.
    void ReachEnemyStep() {
        Run().tutorialStep = Run().GetTutorialStepInd("enemy");
        Run().tutorialStepDoneTime = Run().raceTime;
        std::vector<engine::GameObject*> onRoad = PatternSystem::Instance()->GetActiveObstacles().items();
        for (engine::GameObject* obstacle : onRoad) obstacle->GetComponent<Item>()->Disable();
    }
};

TEST_F(TutorialPoliceTest, SendsOneCarOnlyAfterTheEnemyStep) {
    StepSeconds(5.0);
    EXPECT_FALSE(Run().enemyRandInitialized);

    ReachEnemyStep();
    StepSeconds(0.9);
    EXPECT_FALSE(Run().enemyRandInitialized);
    ASSERT_TRUE(StepUntil(0.3, [&] { return Run().enemyRandInitialized; }));

    Run().numEnemies = Pool().MaxRandomEnemies();
    for (int frame = 0; frame < 600; ++frame) {
        StepFrames(1);
        NoteRunningCars();
    }
    EXPECT_EQ(firstRun.size(), 1u);
    EXPECT_TRUE(Run().tutorialPoliceInitialized);
}

TEST_F(TutorialPoliceTest, SendsNoCarOnceThePlayerHasHitOne) {
    ReachEnemyStep();
    Missions::Instance()->OnPoliceHit();
    ASSERT_TRUE(StepUntil(5.0, [&] { return Run().enemyRandInitialized; }));
    for (int frame = 0; frame < 300; ++frame) {
        StepFrames(1);
        NoteRunningCars();
    }
    EXPECT_TRUE(firstRun.empty());
}

}  // namespace

namespace {

// The tutorial's hint points at a random car: the large one stays out of the tutorial.
TEST_F(TutorialPoliceTest, TheLargeCarStaysOutOfTheTutorial) {
    Run().enemyXLtimeMin = Run().enemyXLtimeMax = 0.0f;  // due at every try
    ReachEnemyStep();
    ASSERT_TRUE(StepUntil(5.0, [&] { return !Run().GetActiveEnemies().empty(); }));
    for (int frame = 0; frame < 600; ++frame) {
        StepFrames(1);
        ASSERT_FALSE(Large().IsRunning()) << "frame " << frame;
    }
    EXPECT_TRUE(Run().tutorialPoliceInitialized);
}

// A car that stops unhit (crashed, left behind) would leave the step without a car to hit:
// another comes, one at a time.
TEST_F(TutorialPoliceTest, ACarThatStopsUnhitIsFollowedByAnotherNeverTwoAtOnce) {
    Run().numEnemies = Pool().MaxRandomEnemies();
    ReachEnemyStep();
    ASSERT_TRUE(StepUntil(5.0, [&] { return Run().GetActiveEnemies().size() == 1; }));
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        ASSERT_EQ(Run().GetActiveEnemies().size(), 1u) << "frame " << frame;
    }
    Run().GetActiveEnemies().front()->transform()->gameObject()->GetComponent<ControllerEnemyRandom>()->Stop(
        glm::vec3(0.0f));
    ASSERT_TRUE(Run().GetActiveEnemies().empty());
    ASSERT_TRUE(StepUntil(5.0, [&] { return !Run().GetActiveEnemies().empty(); }));
    for (int frame = 0; frame < 300; ++frame) {
        StepFrames(1);
        ASSERT_LE(Run().GetActiveEnemies().size(), 1u) << "frame " << frame;
    }
}

}  // namespace
