/*
 * Follows the scheduler that decides when a boss comes, through waiting, pending during a tunnel,
 * shown and gone, and checks the level names, events, items, music and race clock that go with
 * each state. Tests steer it by the appearance probability: 100 makes the boss come as soon as the
 * minimum wait is over, and 0 afterwards rules out another by chance. The run's own events (play,
 * finish, save-me) are raised by hand to interrupt it at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TimerManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/EnemyPerception.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/BossRaceFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::AnalyticsEvent;

// The shipped scheduler and its two boss copies, with short waits and quick bosses: an attack
// of 1 s, and a defeat 20 ahead.
class BossManagerTest : public testing_support::BossRaceFixture {
protected:
    void SetUp() override {
        BossRaceFixture::SetUp();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(11);
        Bosses().minimunTimeUntilFirstTimeBossAppears = 1.0f;
        Bosses().minimunTimeBetweenBossAppearances = 4.0f;
        // The cast is unchecked, so each of the scheduler's copies has to be a bomber.
        for (auto& copy : Bosses().bossInstances) {
            auto* bomber = static_cast<BomberBossBehaviour*>(copy.get());
            bomber->bossDurationOverDifficultyLevel = engine::AnimationCurve::Constant(0.0f, 10.0f, 1.0f);
            bomber->GetComponent<EnemyPerception>()->SetMaximunDistanceToPlayer(20.0f);
        }
    }
    // Steps until `done` holds, at most `seconds`; the time it took.
    template <class Pred>
    double Until(Pred done, double seconds = 30.0) {
        // `done` is tested before each step, so a condition that already holds gives 0. A timeout
        // is reported here, and the test goes on.
        int frames = 0;
        while (!done() && frames < seconds * 60.0) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_TRUE(done()) << "not within " << seconds << " s";
        return frames / 60.0;
    }
    // BossIsOnScene() is also true for a boss that is still pending in a tunnel. Tests that care
    // about the difference ask BossHasAppeared().
    double UntilBossShows() {
        return Until([] { return BossManager::Instance()->BossIsOnScene(); });
    }
    double UntilBossLeaves() {
        return Until([] { return !BossManager::Instance()->BossIsOnScene(); });
    }
    // Holds the road inside a tunnel for `seconds`.
    void InTunnelFor(double seconds) {
        for (int frame = 0; frame < seconds * 60.0; ++frame) {
            // Set again before each frame, so it holds even if a step changes it, and cleared at
            // the end to let a pending boss through.
            PatternSystem::Instance()->makeTunnel = true;
            StepFrames(1);
        }
        PatternSystem::Instance()->makeTunnel = false;
    }
    // Keeps the level and boss events, whose actions both begin with "Level", and drops the rest
    // of the log.
    static std::vector<AnalyticsEvent> LevelEvents(const testing_support::LogCapture& log) {
        std::vector<AnalyticsEvent> level;
        for (const AnalyticsEvent& e : testing_support::AnalyticsEventsIn(log))
            if (e.action.starts_with("Level")) level.push_back(e);
        return level;
    }
};

TEST_F(BossManagerTest, WithProbabilityZeroNoBossEverComes) {
    // No probability is set here, so the fixture's own value applies. Eight seconds outlast both
    // the first wait of 1 s and the later one of 4 s.
    StepSeconds(8.0);
    EXPECT_FALSE(Bosses().BossIsOnScene());
    EXPECT_EQ(Bosses().GameLevel(), 1);
}

TEST_F(BossManagerTest, WithProbability100TheBossComesInTheFirstRunningFramePastTheMinimum) {
    Bosses().SetBossAppearanceProbability(100.0f);
    const double took = UntilBossShows();
    // The tolerance is one and a half frames, so a boss two frames late fails.
    EXPECT_NEAR(took, 1.0, 1.5 / 60.0);
    EXPECT_TRUE(Bosses().BossHasAppeared());
    EXPECT_EQ(Bosses().bossAppearances, 1);
    EXPECT_FALSE(PatternSystem::Instance()->shouldInstantiateItems) << "items off while it is on the road";
}

TEST_F(BossManagerTest, TheTutorialStopsTheCount) {
    Bosses().SetBossAppearanceProbability(100.0f);
    GameData::SaveTutorial(true);
    StepSeconds(3.0);
    EXPECT_FALSE(Bosses().BossIsOnScene());
    EXPECT_FLOAT_EQ(Bosses().timeSinceLastBossAppearance, 0.0f);
    GameData::SaveTutorial(false);
    // A full second from the end of the tutorial: the 3 s spent in it count for nothing.
    EXPECT_NEAR(UntilBossShows(), 1.0, 1.5 / 60.0);
}

TEST_F(BossManagerTest, DuringATunnelTheBossIsPendingAndTheRaceClockRuns) {
    Bosses().SetBossAppearanceProbability(100.0f);
    // Stops just short of the 1 s minimum, so that the tunnel is already there when the wait runs
    // out 0.1 s later.
    StepSeconds(0.9);
    PatternSystem::Instance()->makeTunnel = true;
    StepSeconds(0.2);
    ASSERT_TRUE(Bosses().showingBoss);
    const float clock = Run().raceTime;
    InTunnelFor(1.0);
    EXPECT_TRUE(Bosses().BossIsOnScene());
    EXPECT_FALSE(Bosses().BossHasAppeared());
    // While pending, the boss counts as on the scene but has not been added to the appearances, so
    // the level reads 0 rather than 1.
    EXPECT_EQ(Bosses().GameLevel(), 0);
    EXPECT_EQ(Bosses().gameLavelAsString(), "Boss0");
    EXPECT_GT(Run().raceTime, clock + 0.9f) << "the race clock stops only for a selected boss";
    StepFrames(2);
    EXPECT_TRUE(Bosses().BossHasAppeared()) << "shown once the tunnel is laid";
    const float held = Run().raceTime;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Run().raceTime, held);
}

TEST_F(BossManagerTest, TheLevelReadsLevel1ThenBoss1ThenLevel2WithTheirEvents) {
    testing_support::LogCapture log;
    EXPECT_EQ(Bosses().gameLavelAsString(), "Level1");
    Bosses().SetBossAppearanceProbability(100.0f);
    UntilBossShows();
    EXPECT_EQ(Bosses().gameLavelAsString(), "Boss1");
    // Kept while the boss is still selected, as its parked position is checked after it has left.
    BossBehaviour* shown = Bosses().SelectedBoss();
    // Set to 0 while the boss is on the road, so no second one can come by chance after it leaves
    // and add to the expected events.
    Bosses().SetBossAppearanceProbability(0.0f);
    UntilBossLeaves();
    EXPECT_EQ(Bosses().gameLavelAsString(), "Level2");
    EXPECT_FLOAT_EQ(shown->transform()->position().y, -10.0f) << "parked";
    EXPECT_TRUE(PatternSystem::Instance()->shouldInstantiateItems);
    const std::vector<AnalyticsEvent> expected = {{"Game", "Level1", "End" + Ftue()},
                                                  {"Game", "Level1_Boss", "Start" + Ftue()},
                                                  {"Game", "Level1_Boss", "End" + Ftue()},
                                                  {"Game", "Level2", "Start" + Ftue()}};
    EXPECT_EQ(LevelEvents(log), expected);
}

TEST_F(BossManagerTest, TheFirstWaitIsTheFirstBossesOnlyTheNextRunIncluded) {
    Bosses().SetBossAppearanceProbability(100.0f);
    EXPECT_NEAR(UntilBossShows(), 1.0, 1.5 / 60.0);
    UntilBossLeaves();
    // Measured from the moment the first boss left, which is when UntilBossShows() starts
    // counting.
    EXPECT_NEAR(UntilBossShows(), 4.0, 1.5 / 60.0);
    Run().OnGameFinished.Raise();
    Run().OnPlay.Raise();
    EXPECT_FALSE(Bosses().BossIsOnScene());
    // The level goes back to 1 with the new run, yet the wait below is 4 s and not 1: the short
    // first wait is not given back.
    EXPECT_EQ(Bosses().GameLevel(), 1);
    EXPECT_NEAR(UntilBossShows(), 4.0, 1.5 / 60.0) << "a later run waits the longer time from its start";
}

TEST_F(BossManagerTest, ASaveMeDuringBoss2BringsABossOfTheSameLevel3SecondsLaterWithNoSecondEvent) {
    Bosses().SetBossAppearanceProbability(100.0f);
    UntilBossShows();
    UntilBossLeaves();
    UntilBossShows();
    ASSERT_EQ(Bosses().bossAppearances, 2);
    // With chance ruled out, a boss that comes 3 s later can come only from the save-me.
    Bosses().SetBossAppearanceProbability(0.0f);
    // Started after the second boss is on the road, so the log holds nothing sent before the
    // save-me.
    testing_support::LogCapture log;
    BossBehaviour* first = Bosses().SelectedBoss();
    Run().OnPlayerUsedSaveMe.Raise();
    EXPECT_FALSE(Bosses().BossIsOnScene());
    EXPECT_EQ(Bosses().GameLevel(), 2);
    EXPECT_FLOAT_EQ(first->transform()->position().y, -10.0f);
    EXPECT_FALSE(PatternSystem::Instance()->shouldInstantiateItems) << "items stay off for the boss to come";
    EXPECT_EQ(SoundManager::Instance()->currentMusicName, "MainMusic");
    // 2.9 s is too early and 3.05 s is enough, which puts the return at 3 s.
    StepSeconds(2.9);
    EXPECT_FALSE(Bosses().BossHasAppeared());
    StepSeconds(0.15);
    ASSERT_TRUE(Bosses().BossHasAppeared());
    // The replacement is not counted as a new appearance, so its difficulty stays at 2.
    EXPECT_EQ(Bosses().bossAppearances, 2);
    EXPECT_EQ(Bosses().SelectedBoss()->difficulty, 2);
    for (const AnalyticsEvent& e : LevelEvents(log))
        EXPECT_FALSE(e.action == "Level2" && e.label == "End" + Ftue()) << "the scheduler's event is not sent again";
}

TEST_F(BossManagerTest, TheRunsEndRecordsTheLevelReached) {
    Bosses().SetBossAppearanceProbability(100.0f);
    // Two earlier appearances are pretended, which makes the boss that comes the third and the
    // recorded level "Boss3".
    Bosses().bossAppearances = 2;
    UntilBossShows();
    Run().OnGameFinished.Raise();
    EXPECT_EQ(Bosses().LevelReachedLastGame(), "Boss3");
    EXPECT_FALSE(Bosses().BossIsOnScene());
    EXPECT_EQ(Bosses().GameLevel(), 1);
    // The first end has already put the level back to 1, so recording again would overwrite
    // "Boss3" with a lower level.
    Run().OnGameFinished.Raise();
    EXPECT_EQ(Bosses().LevelReachedLastGame(), "Boss3") << "the first end after a start is kept";
    Run().OnPlay.Raise();
    EXPECT_EQ(Bosses().LevelReachedLastGame(), "");
    // With three appearances and no boss on the road, the level is one more than the count: 3
    // gives "Level4".
    Bosses().bossAppearances = 3;
    Run().OnGameFinished.Raise();
    EXPECT_EQ(Bosses().LevelReachedLastGame(), "Level4");
}

TEST_F(BossManagerTest, ASaveMeWhilePendingChangesOnlyTheMusicAndOneBossComes) {
    testing_support::LogCapture log;
    Bosses().SetBossAppearanceProbability(100.0f);
    StepSeconds(0.9);
    PatternSystem::Instance()->makeTunnel = true;
    StepSeconds(0.2);
    ASSERT_TRUE(Bosses().showingBoss);
    // The pending boss has already been decided on, so a chance of 0 does not stop it; it only
    // keeps others away.
    Bosses().SetBossAppearanceProbability(0.0f);
    Run().OnPlayerUsedSaveMe.Raise();
    EXPECT_EQ(Bosses().bossAppearances, 0);
    InTunnelFor(0.5);
    StepFrames(2);
    ASSERT_TRUE(Bosses().BossHasAppeared());
    BossBehaviour* shown = Bosses().SelectedBoss();
    // Longer than the 3 s a save-me takes to bring a boss back, so a timer started while pending
    // would have fired by now.
    StepSeconds(3.5);
    EXPECT_EQ(Bosses().SelectedBoss(), shown) << "no second boss from a timer";
    EXPECT_EQ(Bosses().bossAppearances, 1);
    EXPECT_EQ(LevelEvents(log).front(), AnalyticsEvent({"Game", "Level1", "End" + Ftue()}));
}

TEST_F(BossManagerTest, AResetWhilePendingStopsTheAppearance) {
    testing_support::LogCapture log;
    Bosses().SetBossAppearanceProbability(100.0f);
    StepSeconds(0.9);
    PatternSystem::Instance()->makeTunnel = true;
    StepSeconds(0.2);
    ASSERT_TRUE(Bosses().showingBoss);
    Bosses().SetBossAppearanceProbability(0.0f);
    Run().OnGameFinished.Raise();
    EXPECT_FALSE(Bosses().BossIsOnScene());
    // Ends with the tunnel flag cleared, which is the moment a boss still pending would show up.
    // The second after it gives one time to do so.
    InTunnelFor(0.2);
    StepSeconds(1.0);
    EXPECT_FALSE(Bosses().BossIsOnScene()) << "the pending boss does not show up after the run's end";
    EXPECT_TRUE(LevelEvents(log).empty());
}

TEST_F(BossManagerTest, EndingARunDuringAnAttackStopsTheBoss) {
    Bosses().SetBossAppearanceProbability(100.0f);
    UntilBossShows();
    BossBehaviour* boss = Bosses().SelectedBoss();
    // Waits for the attack itself, as that is when the boss owns running timers that the end of
    // the run has to remove.
    Until([boss] { return static_cast<BomberBossBehaviour*>(boss)->BossStarted(); });
    Run().OnGameFinished.Raise();
    // The height of -10 is where a boss is parked when it is not in use.
    EXPECT_FLOAT_EQ(boss->transform()->position().y, -10.0f);
    int owned = 0;
    for (const auto& t : Orvane::Timer::TimerManager::Instance()->timers)
        if (t.owner.get() == boss) ++owned;
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(SoundManager::Instance()->currentMusicName, "MainMusic");
}

}  // namespace
