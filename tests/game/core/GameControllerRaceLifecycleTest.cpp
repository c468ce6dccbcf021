/*
 * Follows a race through its start, finish and restart in a loaded scene, checking what is banked,
 * stored, reported and put away, along with the police cars, camera, cloud and pause effects
 * around it. Most tests load the menu, start a race, set fields directly and then finish through
 * KillPlayer and ResetGame, or close with EndPlaying. Saved data and settings that a race depends
 * on are written before LoadMenu. The vehicle catalogue outlives a single test, so changes to it
 * have to be undone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class RaceLifecycleTest : public testing_support::GameSceneFixture {
protected:
    // Ends the race as a player would: the car dies first, then ResetGame banks the results.
    static void FinishRace() {
        KillPlayer();
        Run().ResetGame();
    }
    // After the start delay the random police cars stand parked, ready to be launched.
    void WaitForPoliceCars() {
        Run().newEnemyOdds = 0.0f;  // the test launches the cars itself
        StepSeconds(Run().initEnemyRandomTime + 0.5);
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on.
        ASSERT_TRUE(Run().enemyRandInitialized);
    }
    static std::vector<ControllerEnemyRandom*> RandomCars() { return Run().GetEnemyRandomController(); }
    static ControllerEnemyRandom* LargeCar() { return EnemyManager::Instance()->SpecialEnemy(); }
    static ControllerEnemyFollow* Chaser() { return EnemyManager::Instance()->FollowerEnemy(); }
};

TEST_F(RaceLifecycleTest, ANewRaceStartsFromNothingSoTheLastRaceIsBankedOnlyOnce) {
    LoadMenu();
    StartRace();
    Race().coin = 7;
    Race().bill = 2;
    Race().distance = 120.0f;
    FinishRace();
    ASSERT_TRUE(PlayRace());

    EXPECT_EQ(Race().coin, 0);
    EXPECT_EQ(Race().bill, 0);
    EXPECT_LT(Race().distance, 1.0f);
    FinishRace();
    // Had the second race started with the 7 coins of the first, finishing it would have banked
    // 14.
    EXPECT_EQ(GameData::LoadCoin(), 7);
    EXPECT_EQ(GameData::LoadBill(), 2);
}

TEST_F(RaceLifecycleTest, ResetGameReturnsTheUnspentNitroChargesToTheStock) {
    LoadMenu();
    StartRace();
    // Read after the start, so that only what ResetGame gives back shows in the difference.
    const int stock = ShopCharacter::Instance()->GetImpulsesOwned();
    Run().raceTapTurbo = 2;
    FinishRace();

    EXPECT_EQ(ShopCharacter::Instance()->GetImpulsesOwned(), stock + 2);
    // The charges must reach the saved data as well as the shop's own count.
    EXPECT_EQ(GameData::LoadImpulses(), stock + 2);
    // Cleared once returned, so closing the race again cannot hand the same charges back twice.
    EXPECT_EQ(Run().raceTapTurbo, 0);
}

struct ReportCase {
    const char* name;
    bool signedIn;
    int storedBest;
    // Whether the leaderboard call is expected, which takes both a signed-in player and a distance
    // above storedBest.
    bool reported;
};

class BestDistanceReportTest : public RaceLifecycleTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(BestDistanceReportTest, OnlyASignedInPlayersNewBestGoesToTheLeaderboard) {
    GameData::SavePlayerConnected(GetParam().signedIn);
    GameData::SaveHighScore(GetParam().storedBest);
    LoadMenu();
    StartRace();
    Race().distance = 1234.5f;
    // Opened just before the finish, so the log holds only what ending the race writes.
    testing_support::LogCapture log;
    FinishRace();

    // Compares the presence of the line with the expectation, so one check covers both the
    // reported and the silent cases. The distance of 1234.5 is sent without its fraction.
    EXPECT_EQ(log.Contains("reportScore 1234 to leaderboard_best_distance"), GetParam().reported) << log.Text();
}

// The second and third cases each change one condition of the first: the sign-in, or a best of
// 5000 that 1234 does not beat.
INSTANTIATE_TEST_SUITE_P(Cases, BestDistanceReportTest,
                         ::testing::Values(ReportCase{"SignedInNewBest", true, 1000, true},
                                           ReportCase{"SignedOut", false, 1000, false},
                                           ReportCase{"SignedInBelowTheBest", true, 5000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceLifecycleTest, ClosingTheRaceParksEveryPoliceCarUnpausesAndEndsTheFirstUse) {
    LoadMenu();
    StartRace();
    WaitForPoliceCars();
    // One car must really be on the road, otherwise finding them all parked would show nothing
    // about EndPlaying.
    ASSERT_TRUE(RandomCars().front()->Run());
    // Sets only the flag, without calling Pause, so the test looks at EndPlaying clearing it.
    Race().pause = true;
    engine::PlayerPrefs::SetInt("IsFirstTimeUse", 1);

    Run().EndPlaying();

    EXPECT_FALSE(Chaser()->gameObject()->activeSelf());
    for (ControllerEnemyRandom* car : RandomCars()) EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(LargeCar()->gameObject()->activeSelf());
    EXPECT_FALSE(Race().pause);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstTimeUse"), 0);
}

TEST_F(RaceLifecycleTest, EveryRaceStartIsCountedInTheStoreAtOnce) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    // Opened before the menu loads, so both race starts are counted in this file.
    engine::PlayerPrefs::Open(file);
    LoadMenu();
    StartRace();
    Run().EndPlaying();
    Run().StartPlaying();

    // A second store reads the file while the first is still open, so it sees only what has
    // already been written. StartRace and StartPlaying count one race each.
    EXPECT_EQ(engine::PrefsStore(file).GetInt("Races"), 2);
    // Closed before the temporary directory goes out of scope and its file with it.
    engine::PlayerPrefs::Close();
}

TEST_F(RaceLifecycleTest, TheRaceStartRecoveryLastsTenSeconds) {
    LoadMenu();
    StartRace();
    StepSeconds(4.0);

    // Ten seconds less the four driven leave six, and the chasing car is still running at that
    // point.
    EXPECT_NEAR(Race().sideHitCounterReset, 6.0f, 0.1f);
    EXPECT_TRUE(Chaser()->running);
}

struct CameraCase {
    const char* name;
    bool cameraNearer;
    float chaseGap;
};

class ChaseGapTest : public RaceLifecycleTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    // The catalogue lives for the process: what a case changes in it goes back afterwards.
    void SetUp() override {
        RaceLifecycleTest::SetUp();
        kept_ = SelectedVehicle().cameraNearer;
    }
    // Runs after a failed check too, so the next test finds the catalogue as it was.
    void TearDown() override {
        SelectedVehicle().cameraNearer = kept_;
        RaceLifecycleTest::TearDown();
    }
    // Returns a reference into the shared catalogue, so writing through it changes the entry that
    // the game reads.
    static Purchases::VehicleData& SelectedVehicle() { return Purchases::PurchasesManager::Instance()->Vehicles().front(); }
    bool kept_ = false;
};

TEST_P(ChaseGapTest, TheVehiclesCameraChoiceSetsTheChasingCarsGap) {
    // Set before the menu and race are loaded, because the camera distance and the chase gap are
    // checked right after the start without stepping further.
    SelectedVehicle().cameraNearer = GetParam().cameraNearer;
    LoadMenu();
    StartRace();

    EXPECT_FLOAT_EQ(Run().GetEnemyFollowDistance(), GetParam().chaseGap);
    const CameraFollow* camera = CameraFollow::instace;
    EXPECT_FLOAT_EQ(camera->TargetDistance(),
                    GetParam().cameraNearer ? camera->distanceSmall : camera->distanceDefault);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseGapTest,
                         ::testing::Values(CameraCase{"Default", false, 4.0f}, CameraCase{"Nearer", true, 3.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceLifecycleTest, OnlyRunningPoliceCarsAreActiveTheLargeOneLast) {
    LoadMenu();
    StartRace();
    WaitForPoliceCars();
    // Parked cars exist but do not count as active until they are launched.
    EXPECT_TRUE(Run().GetActiveEnemies().empty());

    // Two lanes apart: a car never appears next to another in its lane.
    testing_support::ScriptedRandom draws;
    // The draws are handed out in sequence, so the two launches below have to keep their order.
    draws.Int(0).Int(0).Int(1).Int(0);
    ASSERT_TRUE(LargeCar()->Run());
    ASSERT_TRUE(RandomCars().at(1)->Run());
    // The large car was launched first yet comes last, so the list does not follow the launch
    // order.
    EXPECT_EQ(Run().GetActiveEnemies(), (std::vector<Controller*>{RandomCars().at(1), LargeCar()}));
}

TEST_F(RaceLifecycleTest, ThePlayerIsNotRunningWhileTheRoadIsNotLoaded) {
    LoadMenu();
    StartRace();
    ASSERT_TRUE(Run().PlayerIsRunning());
    // Only this flag changes, while the car is alive and the race is on, so it alone must make the
    // answer false.
    PatternSystem::Instance()->loadingComplete = false;
    EXPECT_FALSE(Run().PlayerIsRunning());
    PatternSystem::Instance()->loadingComplete = true;
}

TEST_F(RaceLifecycleTest, TheCloudKeepsNinetyUnitsAheadOfTheCamera) {
    LoadMenu();
    StartRace();
    engine::Transform* cloud = Run().cloudParticles->transform();
    const glm::vec3 before = cloud->position();
    // The car has to move for this to mean anything: a cloud that stayed in place would fall
    // behind the camera's 90 units.
    StepSeconds(2.0);

    const glm::vec3 after = cloud->position();
    // Placed in the frame step, before the camera follows the car for this frame.
    EXPECT_NEAR(after.z, CameraFollow::instace->transform()->position().z + 90.0f, 0.5f);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST_F(RaceLifecycleTest, PauseStopsTheCarsRaceAnimationAndResumeBringsItAndTheSoundBack) {
    LoadMenu();
    StartRace();
    // The shipped vehicles have no clips yet: give the car its race animation.
    Controller* car = Run().GetPlayerController();
    auto* clips = car->gameObject()->AddComponent<engine::Animation>();
    clips->clips.push_back(MainMenuSceneController::Instance()->VehicleRaceAnimation());
    car->anim = clips;
    if (!car->model) car->model = car->transform();
    // The state is looked up once and then read again after each call, so it shows the speed that
    // Pause and Resume set on the clip.
    const engine::AnimationState* race = clips->GetState(MainMenuSceneController::Instance()->VehicleRaceAnimation().name);
    ASSERT_NE(race, nullptr);

    Race().Pause();
    EXPECT_FLOAT_EQ(race->speed(), 0.0f);
    // Resume has to raise the volume from zero itself; without this line the final check could
    // pass on a volume that was never lowered.
    engine::AudioListener::SetVolume(0.0f);  // as the suspend handler leaves it
    Race().Resume();
    EXPECT_FLOAT_EQ(race->speed(), car->GetAnimationSpeed());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
