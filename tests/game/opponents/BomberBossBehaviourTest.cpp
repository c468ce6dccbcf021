/*
 * Runs a bomber boss through its approach, attack and flight, and checks distance, music, bombs,
 * reward and clean-up. A boss placed 40 ahead closes to 12 before it attacks, while one placed at
 * 5 attacks at once, so most tests use 5 to skip the approach. The attack's length is set by a
 * constant curve, after which the boss flies off, drops its reward and is defeated at a maximum
 * distance. Times are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TimerManager.h"
#include "game/opponents/EnemyPerception.h"
#include "game/opponents/HelicopterBomberBossBehaviour.h"
#include "game/opponents/MovementController.h"
#include "game/opponents/VerticalBombLauncher.h"
#include "game/player/Controller.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/BossRaceFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The shipped helicopter, made and started as the scheduler does, but activated by the test.
class BomberBossBehaviourTest : public testing_support::BossRaceFixture {
protected:
    // OnStart is called by hand and one frame is run before any test activates the boss.
    void SetUp() override {
        BossRaceFixture::SetUp();
        engine::GameObject* copy = engine::Instantiate(engine::PrefabRef("prefabs/bosses/Helicopter.json").Get());
        boss = copy->GetComponent<HelicopterBomberBossBehaviour>();
        boss->OnStart();
        StepFrames(1);
        launcher = copy->GetComponent<VerticalBombLauncher>();
        perception = copy->GetComponent<EnemyPerception>();
    }
    // A flat curve gives the same length at whatever level between 0 and 10 the boss is activated.
    static void SetSeconds(engine::AnimationCurve& curve, float seconds) {
        curve = engine::AnimationCurve::Constant(0.0f, 10.0f, seconds);
    }
    // Activates the boss `ahead` of the car and steps until its attack starts (at most 20 s).
    double ActivateAndAttack(float ahead, int level = 1) {
        boss->initialDistanceToPlayer = ahead;
        boss->Activate(level);
        int frames = 0;
        // The state is tested before each step, so a boss that has already started gives 0. At the
        // cap of 1200 frames the result is 20 s and nothing fails here; the caller's own checks
        // have to notice.
        while (!boss->BossStarted() && frames < 1200) {
            StepFrames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    // Counts by owner, so timers of other objects in the race do not disturb the result.
    int TimersOfBoss() const {
        int owned = 0;
        for (const auto& t : Orvane::Timer::TimerManager::Instance()->timers)
            if (t.owner.get() == boss) ++owned;
        return owned;
    }
    // Positive while the boss is in front of the car, as both run towards growing z.
    float Ahead() const { return boss->transform()->position().z - PlayerZ(); }
    static std::string Music() { return SoundManager::Instance()->currentMusicName; }
    // Frames until the launcher lets a bomb go (at most `limit` seconds).
    double UntilRelease(double limit) {
        int frames = 0;
        // Gives 0 if a bomb is already falling. When none comes, the result is about `limit`,
        // which the caller's comparison then rejects.
        while (!launcher->isBombFalling && frames < limit * 60.0) {
            StepFrames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    engine::GameObject* Reward() const { return boss->Reward(); }

    HelicopterBomberBossBehaviour* boss = nullptr;
    VerticalBombLauncher* launcher = nullptr;
    EnemyPerception* perception = nullptr;
};

TEST_F(BomberBossBehaviourTest, ItShowsUpAheadOverTheMiddleLaneAndClosesInAtHalfTheRunSpeed) {
    // Off the lane and below the road, so the position checks after Activate show that it places
    // the boss itself.
    boss->transform()->SetPosition({1.8f, -10.0f, 0.0f});
    boss->initialDistanceToPlayer = 40.0f;
    boss->Activate(1);
    EXPECT_FLOAT_EQ(boss->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(boss->transform()->position().y, 3.5f);
    EXPECT_NEAR(Ahead(), 40.0f, 1e-3f);
    StepSeconds(2.0);
    EXPECT_LT(Ahead(), 38.0f);
    EXPECT_FALSE(boss->BossStarted());
    // A second activation without an abort: the boss starts again from 40, and the time is
    // measured afresh.
    const double took = ActivateAndAttack(40.0f);
    EXPECT_GT(took, 3.0) << "28 to close at half the run speed";
    EXPECT_NEAR(Ahead(), 12.0f, 0.3f);
    EXPECT_EQ(Music(), "BossMusic") << "the band was crossed on the way in";
    StepSeconds(2.0);
    EXPECT_NEAR(Ahead(), 12.0f, 0.3f) << "it holds its distance while it attacks";
}

TEST_F(BomberBossBehaviourTest, PlacedInsideTheMinimumItAttacksInTheFirstStepAndHearsTheBossMusicOnlyInFlight) {
    // With 1 s of attack, the 0.9 s below still falls inside it and the flight begins soon after.
    SetSeconds(boss->bossDurationOverDifficultyLevel, 1.0f);
    const double took = ActivateAndAttack(5.0f);
    EXPECT_LE(took, 2.0 / 60.0);
    EXPECT_NE(Music(), "BossMusic");
    StepSeconds(0.9);
    EXPECT_NE(Music(), "BossMusic") << "the attack keeps it at 5, short of the band";
    bool heardInFlight = false;
    // The loop stops in the frame the music changes, so the distance checked afterwards is the one
    // at which it was heard.
    for (int frame = 0; frame < 300 && !heardInFlight; ++frame) {
        StepFrames(1);
        heardInFlight = Music() == "BossMusic";
    }
    EXPECT_TRUE(heardInFlight);
    EXPECT_GE(Ahead(), 12.0f);
}

TEST_F(BomberBossBehaviourTest, TheFirstBombComesOneIntervalIntoTheAttackAndTheAttackReportsItsStartAndEnd) {
    // Capturing begins before the activation, or the start event would be missed.
    testing_support::LogCapture log;
    SetSeconds(boss->bossDurationOverDifficultyLevel, 3.0f);
    ActivateAndAttack(5.0f, 2);
    EXPECT_NEAR(UntilRelease(5.0), 1.6, 2.0 / 60.0) << "level 2's interval";
    // About 1.6 s have passed at the release; 2 more make 3.6, beyond the 3 s attack, so the end
    // event is in the log too.
    StepSeconds(2.0);
    const auto events = testing_support::AnalyticsEventsIn(log);
    const std::vector<testing_support::AnalyticsEvent> expected = {{"Game", "Level2_Boss", "Start" + Ftue()},
                                                                   {"Game", "Level2_Boss", "End" + Ftue()}};
    EXPECT_EQ(events, expected);
}

TEST_F(BomberBossBehaviourTest, TheRewardIsLeftOnTheRoad1point5SecondsIntoTheFlightOr10PastAnObstacle) {
    for (bool obstacle : {false, true}) {
        SCOPED_TRACE(obstacle ? "over an obstacle" : "over the road");
        SetSeconds(boss->bossDurationOverDifficultyLevel, 1.0f);
        engine::GameObject* block = nullptr;
        if (obstacle) {
            // The block is a child of the boss, 3 below it, so it is still underneath wherever the
            // reward comes to be dropped.
            block = Make("Obstacle", boss->transform());
            block->layer = engine::TagsAndLayers::NameToLayer("Obstacle");
            block->transform()->SetLocalPosition({0.0f, -3.0f, 0.0f});
            block->AddComponent<engine::BoxCollider>()->isTrigger = true;
        }
        ActivateAndAttack(5.0f);
        // The attack takes 1 s, so this is 1.4 s into the flight. The next 0.15 s crosses the 1.5
        // s mark.
        StepSeconds(1.0 + 1.4);
        ASSERT_NE(Reward(), nullptr);
        EXPECT_FALSE(Reward()->activeSelf()) << "not yet";
        StepSeconds(0.15);
        ASSERT_TRUE(Reward()->activeSelf());
        const glm::vec3 at = Reward()->transform()->position();
        const glm::vec3 bossAt = boss->transform()->position();
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.x, bossAt.x);
        // The boss flies on between the drop and this check, hence the wide tolerance of 1.
        EXPECT_NEAR(at.z, bossAt.z + (obstacle ? 10.0f : 0.0f), 1.0f);
        // The same boss and reward serve the second pass, so the reward is hidden and the boss
        // aborted before it begins.
        Reward()->SetActive(false);
        if (block) block->SetActive(false);
        boss->abortBehaviour();
    }
}

TEST_F(BomberBossBehaviourTest, ADeathInFlightGivesNoRewardAndNoDefeat) {
    int defeats = 0;
    boss->OnBossDefeated.Add([&] { ++defeats; });
    SetSeconds(boss->bossDurationOverDifficultyLevel, 1.0f);
    ActivateAndAttack(5.0f);
    // Half a second into the flight, well before the reward is due at 1.5 s.
    StepSeconds(1.5);
    KillPlayer();
    Player().OnPlayerDead.Raise();
    // Life is given back so that what follows depends on the boss having heard the death, not on
    // life staying at 0. The 3 s then run past the time of the reward.
    Race().life = 1.0f;
    StepSeconds(3.0);
    EXPECT_FALSE(Reward()->activeSelf());
    EXPECT_EQ(defeats, 0);
    EXPECT_EQ(TimersOfBoss(), 0);
}

TEST_F(BomberBossBehaviourTest, ADefeatComingBeforeTheRewardDropsItAtOnceFirst) {
    bool rewardBeforeDefeat = false;
    // Records the reward's state at the moment of the defeat. It stays false if no defeat comes,
    // so the one expectation covers both.
    boss->OnBossDefeated.Add([&] { rewardBeforeDefeat = Reward()->activeSelf(); });
    perception->SetMaximunDistanceToPlayer(6.0f);
    SetSeconds(boss->bossDurationOverDifficultyLevel, 1.0f);
    ActivateAndAttack(5.0f);
    // The flight has to open the gap just from 5 to 6, which fits in 0.6 s, while the timed reward
    // would need 1.5 s.
    StepSeconds(1.0 + 0.6);
    EXPECT_TRUE(rewardBeforeDefeat) << "6 is reached early in the flight, before the reward is due";
    // The subscriber is still there after the defeat, so a listener added once hears later defeats
    // too.
    EXPECT_FALSE(boss->OnBossDefeated.empty());
    const glm::vec3 at = Reward()->transform()->position();
    EXPECT_FLOAT_EQ(at.y, 0.0f) << "on the road, not under the parked boss";
}

TEST_F(BomberBossBehaviourTest, AnAbortInTheApproachThenAnActivationGivesOneBombChain) {
    boss->initialDistanceToPlayer = 40.0f;
    boss->Activate(1);
    StepSeconds(0.5);
    // The abort comes before the minimum distance is reached. A listener left over from that
    // approach would show below as an extra timer or a higher count.
    boss->abortBehaviour();
    ActivateAndAttack(5.0f);
    EXPECT_EQ(TimersOfBoss(), 2) << "one duration and one bomb timer";
    EXPECT_EQ(perception->OnEnemyReachedMinimunDistanceToPlayer.count(), 0u);
    EXPECT_EQ(perception->OnEnemyIsInCustomRange.count(), 1u) << "the entrance listens once, as the band is short of 5";
}

TEST_F(BomberBossBehaviourTest, EachActivationListensToTheDeathAndTheSaveMeOnce) {
    const std::size_t deaths = Player().OnPlayerDead.count();
    const std::size_t saves = Run().OnPlayerUsedSaveMe.count();
    for (int level = 1; level <= 3; ++level) {
        boss->Activate(level);
        boss->abortBehaviour();
    }
    // One more than the baseline, not three, even though the last pass ended in an abort: these
    // two listeners outlive an abort, and a new activation must not add to them.
    EXPECT_EQ(Player().OnPlayerDead.count(), deaths + 1);
    EXPECT_EQ(Run().OnPlayerUsedSaveMe.count(), saves + 1);
    EXPECT_EQ(boss->difficulty, 3);
}

TEST_F(BomberBossBehaviourTest, AnActivationPutsTheMoverBackOnTheMiddleLane) {
    ActivateAndAttack(5.0f);
    boss->GetComponent<MovementController>()->MoveTo(LanePosition::Left);
    // Long enough for the slide to begin but, as the last check assumes, not something an abort
    // may leave running.
    StepSeconds(0.1);
    boss->abortBehaviour();
    boss->Activate(1);
    // Lanes are compared by address, since CurrentLane() returns a reference to the shared lane
    // object.
    EXPECT_EQ(&boss->GetComponent<MovementController>()->CurrentLane(), &LanePosition::Middle);
    EXPECT_FLOAT_EQ(boss->transform()->position().x, 0.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(boss->transform()->position().x, 0.0f) << "the slide did not go on";
}

}  // namespace
