/*
 * Checks the spoken police warning: it plays when enough running police cars are near and its
 * interval has passed. The fixture swaps the run's police for cars made by Police, which the test
 * itself must add to the run's lists. SecondsToWarning then steps frame by frame, moving the cars
 * along with the player, and reports when the clip starts. Quiet begins a fresh interval, and
 * Clear empties the lists between cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/PoliceStopSoundController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The game scene's warning during a race, with a 1 s interval, over police cars of the
// test's own instead of the run's (which are never sent).
class PoliceStopSoundControllerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        warning = engine::GameObject::Find("SkySelectorByTheme")->GetComponent<PoliceStopSoundController>();
        ASSERT_NE(warning, nullptr);
        warning->minimunTimeBetweenStopSounds = 1.0f;
        warning->minimunNumberOfEnemiesForReproducingSound = 2;
        // The distances in the table are built around this limit: 29 ahead counts and 31 does not.
        warning->maximunDistanceToPlayer = 30.0f;
        Run().initEnemyRandomTime = 1e6f;  // the run's own police stay away
        // Saved before the lists are emptied, so that TearDown can hand the run its own police
        // back.
        shippedRandom = Run().enemyRandom;
        shippedXL = Run().enemyRandomXL;
        Run().enemyRandom.clear();
        Run().enemyRandomXL = nullptr;
        Quiet();
    }
    void TearDown() override {
        Run().enemyRandom = shippedRandom;
        Run().enemyRandomXL = shippedXL;
        GameSceneFixture::TearDown();
    }
    // A police car `ahead` metres in front of the player's car (negative: behind), kept there.
    ControllerEnemyRandom* Police(float ahead, bool running = true) {
        auto* police = Make("TestPolice")->AddComponent<ControllerEnemyRandom>();
        // With the controller disabled its own update does not drive the car; position and running
        // flag stay as the test sets them.
        police->SetEnabled(false);
        police->running = running;
        keep.push_back({police, ahead});
        Keep();
        return police;
    }
    // The player drives on during the race, so the offsets have to be applied again after each
    // frame or the cars would fall behind.
    void Keep() {
        for (const auto& [police, ahead] : keep) police->transform()->SetPosition({0.0f, 0.0f, PlayerZ() + ahead});
    }
    static float PlayerZ() { return Run().GetPlayerController()->transform()->position().z; }
    static bool Warned() { return SoundManager::Instance()->GetAudioWithName("PoliceStopAdvice")->IsPlaying(); }
    // Zeroes the timer as well as stopping the clip, so the next warning is due a full interval
    // from here.
    void Quiet() {
        SoundManager::Instance()->Stop("PoliceStopAdvice");
        warning->timeSinceLastStopSound = 0.0f;
    }
    // Seconds until the warning plays, the police cars kept in place; 0 when it does not
    // within `seconds`.
    double SecondsToWarning(double seconds) {
        // Counts from 1, so a warning in the very first frame gives 1/60 and cannot be confused
        // with the 0 for no warning. For 1.5 s it steps at most 90 frames.
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0); ++frame) {
            StepFrames(1);
            Keep();
            if (Warned()) return frame / 60.0;
        }
        return 0.0;
    }
    // Takes the cars out of the lists without destroying them; they stay in the scene but are no
    // longer among the run's police.
    void Clear() {
        keep.clear();
        Run().enemyRandom.clear();
        Run().enemyRandomXL = nullptr;
    }

    std::vector<std::pair<ControllerEnemyRandom*, float>> keep;
    PoliceStopSoundController* warning = nullptr;
    std::vector<ControllerEnemyRandom*> shippedRandom;
    ControllerEnemyRandom* shippedXL = nullptr;
};

// Two running cars are needed. A car 300 behind still counts, because the limit of 30 applies only
// ahead, and the large car counts like the others. A stopped car at 5 does not, which leaves one
// and no warning.
TEST_F(PoliceStopSoundControllerTest, EnoughRunningPoliceCarsWithinReachAheadOrAnywhereBehindWarnOncePerInterval) {
    struct Case {
        const char* what;
        std::vector<float> randomAhead;
        float xlAhead;  // 0: no large car
        bool stoppedOneToo;
        bool warns;
    };
    const Case cases[] = {
        {"two close ahead", {5.0f, 29.0f}, 0.0f, false, true},
        {"one ahead, one far behind", {10.0f, -300.0f}, 0.0f, false, true},
        {"a random and the large car", {10.0f}, 20.0f, false, true},
        {"one just out of reach", {10.0f, 31.0f}, 0.0f, false, false},
        {"one alone, a stopped one beside it", {10.0f}, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const float ahead : c.randomAhead) Run().enemyRandom.push_back(Police(ahead));
        if (c.stoppedOneToo) Run().enemyRandom.push_back(Police(5.0f, false));
        if (c.xlAhead != 0.0f) Run().enemyRandomXL = Police(c.xlAhead);
        // Restarts the interval once the cars stand in place, so the time measured below starts
        // from 0.
        Quiet();
        const double at = SecondsToWarning(1.5);
        if (c.warns) {
            // The margin of 0.03 s is just under two frames of 1/60 s.
            EXPECT_NEAR(at, 1.0, 0.03) << "once the interval is over";
            // SecondsToWarning returns in the frame where the clip starts, so a restarted timer
            // has had no time to grow.
            EXPECT_LT(warning->timeSinceLastStopSound, 0.05f) << "the interval starts again";
        } else {
            EXPECT_EQ(at, 0.0);
        }
        Clear();
    }
}

TEST_F(PoliceStopSoundControllerTest, WithSoundOffTheIntervalStillRestartsAndNothingPlays) {
    Run().enemyRandom = {Police(5.0f), Police(8.0f)};
    GameData::SaveSound(false);
    EXPECT_EQ(SecondsToWarning(1.1), 0.0);
    // The interval ends at about 1.0 of the 1.1 s, leaving roughly 0.1 on the timer; without a
    // restart it would read about 1.1.
    EXPECT_LT(warning->timeSinceLastStopSound, 0.2f) << "restarted though nothing played";
    GameData::SaveSound(true);
    Quiet();
    EXPECT_NEAR(SecondsToWarning(1.5), 1.0, 0.03);
}

// After the player's death the timer must freeze at whatever it had reached, even over 2 s, twice
// the interval, with two cars close by.
TEST_F(PoliceStopSoundControllerTest, TheIntervalOnlyRunsWhileThePlayerIsRunning) {
    Run().enemyRandom = {Police(5.0f), Police(8.0f)};
    KillPlayer();
    StepSeconds(0.5);
    // Fatal on purpose: the comparison below means nothing if the player is still running.
    ASSERT_FALSE(Run().PlayerIsRunning());
    const float held = warning->timeSinceLastStopSound;
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(warning->timeSinceLastStopSound, held);
    EXPECT_FALSE(Warned());
}

}  // namespace
