#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "game/ui/PowerUpDisplayController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A whole race over the shipped road, played through the real input system as a player would:
// the tutorial done, the world's fixed seed, no police cars (the drive, not the police, is under test).
class ScriptedDriveTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        LoadMenu();
        StartRace();  // ageless from here
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
        StepFrames(1);  // the car starts driving in this frame's task stage: a press before it is not the car's
    }

    // Steps frames until `done` holds, for at most `seconds`; true when it held.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    float X() const { return car->transform()->position().x; }
    bool Settled(Controller::Position lane, float x) const {
        return car->positionStand == lane && std::abs(X() - x) < 1e-3f && !car->IsChangingLane();
    }
    bool OfferShown() const { return GUIController::Instance()->panelSaveMe->activeSelf(); }
    bool Visible() const {
        for (const engine::MeshRenderer* r : car->renderers)
            if (!r->enabled()) return false;
        return true;
    }
    // An obstacle from the shipped items ("Barrier", "Cone"), straight ahead of the car in its lane.
    engine::GameObject* ObstacleAhead(float distance, const std::string& name = "Barrier") {
        engine::GameObject* obstacle = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(),
                                                                        "prefabs/track/items/" + name + ".json");
        const glm::vec3 at = car->transform()->position();
        obstacle->transform()->SetPosition({car->GetCurrentLaneX(), 0.0f, at.z + distance});
        return obstacle;
    }
    static bool Playing(const char* clip) { return SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying(); }
    bool Parked(const engine::GameObject* item) const {
        return item->transform()->position() == PatternSystem::posStart;
    }

    engine::ScriptedInputSource* input = nullptr;
    Controller* car = nullptr;
};

TEST_F(ScriptedDriveTest, SwipesJumpsKeysFloorsACrashASaveMeAndTheEndOfTheRace) {
    const float screenMiddle = 270.0f;
    // A swipe to the right.
    input->Swipe({screenMiddle, 500}, {screenMiddle + 150, 500}, 3);
    ASSERT_TRUE(StepUntil(2.0, [&] { return Settled(Controller::Position::Right, 1.8f); }));

    // An up-swipe jumps; its landing wakes the keys.
    EXPECT_FALSE(car->keyInput);
    input->Swipe({screenMiddle, 400}, {screenMiddle, 550}, 3);
    ASSERT_TRUE(StepUntil(1.0, [&] { return car->isJump; }));
    ASSERT_TRUE(StepUntil(3.0, [&] { return !car->isJump; }));
    EXPECT_TRUE(car->keyInput);

    // A then A: two lanes to the left.
    input->PressKey(engine::KeyCode::A).Wait(60).PressKey(engine::KeyCode::A);
    ASSERT_TRUE(StepUntil(3.0, [&] { return Settled(Controller::Position::Left, -1.8f); }));

    // Several floors go by; ageless, the car stays on the road.
    const float fromZ = car->transform()->position().z;
    StepSeconds(30.0);
    EXPECT_GT(car->transform()->position().z - fromZ, 150.0f);
    EXPECT_TRUE(car->IsGrounded());
    EXPECT_NEAR(car->transform()->position().y, 0.1f, 0.2f);

    // A barrier head-on kills; the offer waits.
    Race().ageless = false;
    ObstacleAhead(8.0f);
    {
        testing_support::LogCapture log;
        ASSERT_TRUE(StepUntil(3.0, [&] { return Race().life <= 0.0f; }));
        const auto events = testing_support::AnalyticsEventsIn(log);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].action, "FrontHit");
    }
    EXPECT_TRUE(car->PhysicsEnabled());  // thrown
    ASSERT_TRUE(StepUntil(2.1, [&] { return OfferShown(); }));
    StepSeconds(1.0);
    EXPECT_TRUE(OfferShown());
    EXPECT_TRUE(Race().isPlaying);

    // The save-me button's call revives it at the save-me start, blinking.
    Run().SaveMe();
    EXPECT_FLOAT_EQ(car->transform()->position().x, Run().posStartSaveMe.x);
    EXPECT_FLOAT_EQ(car->transform()->position().z, Run().posStartSaveMe.z);
    EXPECT_FALSE(car->PhysicsEnabled());
    ASSERT_TRUE(StepUntil(0.3, [&] { return !Visible(); }));
    StepSeconds(1.3);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(car->updateAction);
    EXPECT_GT(car->transform()->position().z, Run().posStartSaveMe.z + 5.0f);  // driving again

    // A second death runs the offer out, and the race ends.
    std::optional<double> endedAt;
    Run().OnGameFinished.Add(car, [&] { endedAt = engine::Time::timeAsDouble(); });
    KillPlayer();
    StepFrames(1);
    const double diedAt = engine::Time::timeAsDouble();
    ASSERT_TRUE(StepUntil(6.0, [&] { return endedAt.has_value(); }));
    EXPECT_NEAR(*endedAt - diedAt, 5.1, 2.0 / 60.0);
    EXPECT_FALSE(Race().isPlaying);
    EXPECT_FALSE(OfferShown());
}

TEST_F(ScriptedDriveTest, ADoubleTapWithAChargeSmashesAConeAndABoughtShieldTakesAFrontHit) {
    StepSeconds(2.0);  // off the start
    Run().raceTapTurbo = 1;
    PowerUpDisplayController& badges = *PowerUpDisplayController::Instance();
    badges.UpdatePowerUpImpulse();
    GUIController::Instance()->ShowConsumiblesBtt();
    ASSERT_TRUE(badges.powerUpImpulse->activeSelf());
    ASSERT_TRUE(GUIController::Instance()->IsShowingConsumiblesBtt());
    const float normal = Race().speed;
    ASSERT_FLOAT_EQ(normal, Race().GetSpeedWithoutEffects());

    // A double tap spends the charge: 7 more for 5 s, with the nitro sounds.
    input->Tap({270, 500}).Wait(8).Tap({280, 500});
    ASSERT_TRUE(StepUntil(1.0, [&] { return car->IsSprintActive(); }));
    EXPECT_EQ(Run().raceTapTurbo, 0);
    EXPECT_NEAR(Race().speed - normal, 7.0f, Run().speedAdd + 1e-4f);
    EXPECT_FALSE(badges.powerUpImpulse->activeSelf()) << "the nitro badge counts the charge spent";
    EXPECT_FALSE(GUIController::Instance()->IsShowingConsumiblesBtt());
    EXPECT_TRUE(Playing("Nitro"));
    EXPECT_TRUE(Playing("NitroStart"));

    // The sprint smashes a cone for the obstacle score; the car drives on unhurt.
    Race().ageless = false;
    const float life = Race().life;
    engine::GameObject* cone = ObstacleAhead(12.0f, "Cone");
    {
        testing_support::LogCapture log;
        ASSERT_TRUE(StepUntil(2.0, [&] { return Parked(cone); }));
        EXPECT_TRUE(log.Contains("pop-up 'OBSTACLE\n+50'"));
    }
    EXPECT_FLOAT_EQ(Race().life, life);
    Race().ageless = true;

    // The time runs out, the view and the speed wind down to the normal speed exactly.
    ASSERT_TRUE(StepUntil(8.0, [&] { return !car->IsSprintActive(); }));
    const float volume = SoundManager::Instance()->GetAudioWithName("Nitro")->Volume();
    EXPECT_LT(volume, 0.05f) << "faded out over the last half second";
    EXPECT_TRUE(StepUntil(0.1, [&] { return !Playing("Nitro"); }));
    ASSERT_TRUE(StepUntil(8.0, [&] { return car->sprintDuration.expired(); }));
    EXPECT_FLOAT_EQ(Race().speed, Race().GetSpeedWithoutEffects());

    // The shop's one bought shield hit absorbs a front hit, and the shield goes off.
    Run().raceShieldHits = 1;
    car->StartShield();
    Race().ageless = false;
    engine::GameObject* barrier = ObstacleAhead(10.0f);
    ASSERT_TRUE(StepUntil(2.0, [&] { return Parked(barrier); }));
    EXPECT_FLOAT_EQ(Race().life, life);
    EXPECT_EQ(Run().raceShieldHits, 0);
    EXPECT_FALSE(car->IsShieldActive());
    EXPECT_TRUE(car->updateAction) << "still driving";
}

}  // namespace
